/*
 * Pins down the limits of engine::json: which texts parse() takes or refuses, where it places an
 * error, and what dump() does with a value nested deeper than kMAX_DEPTH. Two small builders make
 * texts of an exact nesting depth, so cases can sit on the bound and one step past it. The table
 * tests use the parse() overload that fills a ParseError, while the log test uses the one that
 * takes a name for the input and checks its output through LogCapture.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/json/json.h"

namespace {

using engine::json::kMAX_DEPTH;
using engine::json::Value;

std::string nestedArrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Wraps the number 1 in depth objects: nestedObjects(2) gives {"a":{"a":1}}. The scalar inside
// adds no level, so the depth equals the argument.
std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

struct TextCase {
    const char* m_Name;
    // A std::string, not a char pointer, because some cases carry a NUL byte in the text; the s
    // suffix on those literals keeps the bytes after it.
    std::string m_Text;
    bool m_Accepted;
};

TEST(JsonBounds, TextsAcceptedAndRefused) {
    using namespace std::string_literals;
    const std::string bracketsInString = "[\"" + std::string(1000, '[') + "\"]";
    const TextCase cases[] = {
        {"empty_array", "[]", true},
        {"escaped_nul_in_string", R"(["a\u0000b"])", true},
        {"deepest_allowed_arrays", nestedArrays(kMAX_DEPTH), true},
        {"deepest_allowed_objects", nestedObjects(kMAX_DEPTH), true},
        {"brackets_inside_a_string_do_not_nest", bracketsInString, true},
        {"escaped_quote_keeps_the_string_open", R"(["\"[[[[", "]]]]"])", true},
        {"one_level_too_deep_arrays", nestedArrays(kMAX_DEPTH + 1), false},
        {"one_level_too_deep_objects", nestedObjects(kMAX_DEPTH + 1), false},
        {"n_structure_100000_opening_arrays", std::string(100000, '['), false},
        {"n_structure_open_array_object", std::string(50000, '[') + std::string(50000, '{'), false},
        {"n_multidigit_number_then_00", "123\0"s, false},
        {"object_then_nul_then_junk", "{\"a\":1}\0junk"s, false},
        {"raw_nul_inside_a_string", "[\"a\0b\"]"s, false},
        {"n_structure_null-byte-outside-string", "[\0]"s, false},
        {"n_structure_unclosed_array", "[1", false},
        {"n_array_extra_comma", "[1,]", false},
        {"n_object_trailing_comma", R"({"id":0,})", false},
        {"n_structure_trailing_garbage", "[1]x", false},
        {"n_number_leading_zero", "[012]", false},
        {"n_string_unescaped_tab", "[\"\t\"]", false},
        {"n_string_invalid_utf8", "[\"\xff\"]", false},
        {"n_incomplete_true", "[tru]", false},
        {"n_structure_no_data", "", false},
    };
    for (const auto& c : cases) {
        engine::json::ParseError error;
        auto value = engine::json::parse(c.m_Text, error);
        EXPECT_EQ(value.has_value(), c.m_Accepted) << c.m_Name;
        if (!c.m_Accepted) {
            EXPECT_FALSE(error.m_Reason.empty()) << c.m_Name;
        }
    }
}

struct PlaceCase {
    const char* m_Name;
    std::string m_Text;
    std::size_t m_Line;
    std::size_t m_Column;
};

TEST(JsonBounds, ErrorsNameLineAndColumnInCharacters) {
    using namespace std::string_literals;
    const PlaceCase cases[] = {
        {"stray_bracket_on_line_three", "{\n  \"a\": 1,\n  \"b\": ]\n}", 3, 8},
        {"column_counts_characters_not_bytes", "{\"\xea\xb0\x80\": x}", 1, 7},
        {"a bad word is placed at its start", "[1,\n  truth]", 2, 3},
        {"nul_byte", "{\n\"a\":1}\0"s, 2, 7},
        {"first_level_too_deep", "{\"k\":\n" + nestedArrays(kMAX_DEPTH + 5) + "}", 2, kMAX_DEPTH},
    };
    for (const auto& c : cases) {
        engine::json::ParseError error;
        EXPECT_FALSE(engine::json::parse(c.m_Text, error)) << c.m_Name;
        EXPECT_EQ(error.m_Line, c.m_Line) << c.m_Name << ": " << error.m_Reason;
        EXPECT_EQ(error.m_Column, c.m_Column) << c.m_Name << ": " << error.m_Reason;
    }
}

TEST(JsonBounds, TheLogLineNamesThePlaceButNotTheText) {
    engine::LogCapture capture;
    EXPECT_FALSE(engine::json::parse("[1,\n]", "Tables/Shop.json"));
    EXPECT_TRUE(capture.contains("malformed JSON in Tables/Shop.json at line 2, column 1"));
    EXPECT_FALSE(engine::json::parse(R"({"TOKEN":"s3cret-value" x})", "token body"));
    EXPECT_TRUE(capture.contains("malformed JSON in token body"));
    EXPECT_FALSE(capture.contains("s3cret"));
}

// A scalar has depth 0 and each array or object around it adds one. The deepest branch decides:
// [1,[2,[3]],4] gives 3 although its last element sits at level 1.
TEST(JsonBounds, DepthIsCountedWithoutRecursion) {
    struct Case {
        const char* m_Json;
        int m_Depth;
    };
    for (const auto& c : {Case{"1", 0}, Case{"[]", 1}, Case{"[[]]", 2}, Case{R"({"a":[{}]})", 3},
                          Case{"[1,[2,[3]],4]", 3}, Case{R"({"a":1,"b":{"c":[]}})", 3}}) {
        auto value = engine::json::parse(c.m_Json);
        ASSERT_TRUE(value) << c.m_Json;
        EXPECT_EQ(engine::json::depthOf(*value), c.m_Depth) << c.m_Json;
    }
}

TEST(JsonBounds, AValueBuiltDeeperThanTheBoundIsWrittenAsNull) {
    Value deep = Value::array();
    for (int i = 0; i < 100000; ++i) {
        // Wraps from the inside out; moving hands the whole nest over, where a copy would walk the
        // levels built so far on each pass.
        Value outer = Value::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    engine::LogCapture capture;
    EXPECT_EQ(engine::json::dump(deep), "null");
    EXPECT_TRUE(capture.contains("nested deeper than"));

    auto allowed = engine::json::parse(nestedArrays(kMAX_DEPTH));
    ASSERT_TRUE(allowed);
    EXPECT_EQ(engine::json::dump(*allowed), nestedArrays(kMAX_DEPTH));
}

}  // namespace
