// The episode script and choice table readers on any text.
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "game/story/vn_story_parse.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Rows may be absent when the text is refused. The choice reader then gets the same bytes
    // regardless, and its result is used directly, with no test for absence.
    if (auto rows = VNStoryParse::ParseStoryText(text, "fuzz"))
        (void)rows->size();
    (void)VNStoryParse::ParseSelectText(text, "fuzz").size();
    return 0;
}
