// The manifest and the bundle list on any text; what parses writes out text that parses again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/bundle/bundle_list.h"
#include "engine/bundle/manifest.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto manifest = engine::bundle::Manifest::parse(text)) {
        if (!engine::bundle::Manifest::parse(manifest->toJson()))
            std::abort();
    }
    if (auto list = engine::bundle::BundleList::parse(text)) {
        (void)list->sizeOf(list->m_ManifestName);
        if (!engine::bundle::BundleList::parse(list->toJson()))
            std::abort();
    }
    return 0;
}
