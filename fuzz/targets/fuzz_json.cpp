// The JSON reader and the record mapper on any bytes: a refusal is fine, a crash, a leak or undefined
// behaviour is not. What parses must dump to text that parses to the same value.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ordered_map.h"
#include "engine/json/json.h"
#include "engine/json/record.h"

namespace {

enum class Kind : int { None = 0, One = 1 };
// 200 lies above the signed 8-bit range, so it checks that the mapper respects the unsigned
// underlying type.
enum class Small : std::uint8_t { A = 0, B = 200 };

struct Inner {
    int A = 1;
    std::string B;
    STORY_RECORD(Inner, A, B)
};

// Mixes numbers, text, enums of two widths, nested records, lists, maps, optionals and raw JSON,
// so a single input can reach many of the mapper's conversions.
struct Every {
    int INT_V = 0;
    std::int64_t LONG_V = 0;
    float FLOAT_V = 0;
    double DOUBLE_V = 0;
    bool BOOL_V = false;
    std::string TEXT;
    Kind KIND = Kind::None;
    Small SMALL = Small::A;
    Inner NESTED;
    std::vector<Inner> ITEMS;
    std::vector<std::vector<int>> GRID;
    engine::OrderedMap<std::string, int> COUNTS;
    std::map<std::string, std::optional<Inner>> MAIL;
    std::optional<int> MAYBE;
    engine::json::RawJson EXTRA;
    STORY_RECORD(Every, INT_V, LONG_V, FLOAT_V, DOUBLE_V, BOOL_V, TEXT, KIND, SMALL, NESTED, ITEMS, GRID,
                 COUNTS, MAIL, MAYBE, EXTRA)
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::json::ParseError error;
    if (auto value = engine::json::parse(text, error)) {
        // Accepting a value nested deeper than the limit counts as a failure, not as a refusal.
        if (engine::json::depthOf(*value) > engine::json::kMAX_DEPTH)
            std::abort();
        const std::string written = engine::json::dump(*value);
        auto again = engine::json::parse(written, error);
        // Compares the two dumps as text: writing, reading and writing again must give the same
        // bytes.
        if (!again || engine::json::dump(*again) != written)
            std::abort();
    }
    // The mapper gets the raw text even when the parser above refused it. Its result is not
    // checked, and the record is written out below whatever state the input left it in.
    Every record;
    engine::json::overwriteRecord(record, text, "fuzz");
    if (auto list = engine::json::readRecordList<Inner>(text, "fuzz"))
        (void)list->size();
    (void)engine::json::writeRecord(record);
    return 0;
}
