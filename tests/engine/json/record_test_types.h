/*
 * Defines the enums and the two records that the mapper tests read, overwrite and compare; Sample
 * holds Inner directly, in a list and as an optional map value, so nested cases need no further
 * types.
 */
#pragma once
// Records used by the mapper tests: one field of every kind.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/json/record.h"

namespace testrec {

enum class Kind : int { None = 0, Base64 = 1, Big = 7 };
// 200 is above 127, so B would not survive being read as a signed byte.
enum class Small : std::uint8_t { A = 0, B = 200 };

// Has to stay an aggregate, because the tests build it as Inner{2, "b"}.
struct Inner {
    int A = 1;
    std::string B = "b";
    STORY_RECORD(Inner, A, B)
    bool operator==(const Inner&) const = default;
};

struct Sample {
    int INT_V = 5;
    std::int64_t LONG_V = 0;
    float FLOAT_V = 0.5f;
    double DOUBLE_V = 0;
    bool BOOL_V = false;
    std::string TEXT = "x";
    Kind KIND = Kind::None;
    Small SMALL = Small::A;
    Inner NESTED;
    std::vector<Inner> ITEMS;
    std::vector<int> CODES;
    std::vector<std::string> NAMES;
    engine::OrderedMap<std::string, int> COUNTS;
    std::map<std::string, std::optional<Inner>> MAIL;
    std::optional<int> MAYBE;
    engine::json::RawJson EXTRA;
    STORY_RECORD(Sample, INT_V, LONG_V, FLOAT_V, DOUBLE_V, BOOL_V, TEXT, KIND, SMALL, NESTED, ITEMS, CODES,
                 NAMES, COUNTS, MAIL, MAYBE, EXTRA)
    bool operator==(const Sample&) const = default;
};

}  // namespace testrec
