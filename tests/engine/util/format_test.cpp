/*
 * Checks engine::format, which fills numbered placeholders of the form {index,width:format}. Every
 * test builds a table of results and wanted texts, so the format calls run while the table is
 * built and the loop below only compares. The tests go from plain values through alignment and
 * number formats to malformed input, which must come back readable and leave a log message instead
 * of failing.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace {

enum class Tab { Story, Diary };
// Listing the names lets format print Diary as text; the unlisted value 9 falls back to its
// number.
STORY_ENUM_NAMES(Tab, Story, Diary)

struct Case {
    std::string m_Got;
    const char* m_Want;
};

TEST(Format, Placeholders) {
    // Doubled braces stand for one literal brace and are read from the left: "{{{0}}}" with 7 is
    // "{", then the value, then "}". A float is printed as a float, so 0.1f gives "0.1" without
    // the extra digits it would show as a double.
    const Case cases[] = {
        {engine::format("{0}"), "{0}"},  // no argument: kept as written
        {engine::format("plain"), "plain"},
        {engine::format("{0}", 12), "12"},
        {engine::format("{1} {0} {1}", "a", "b"), "b a b"},
        {engine::format("{0}%", 35), "35%"},
        {engine::format("{0}/{1}", 3, 10), "3/10"},
        {engine::format("{0} {1}.{2} ~ {3}.{4}", "Sale", 1, 2, 12, 31), "Sale 1.2 ~ 12.31"},
        {engine::format("{{0}} {{{0}}}", 7), "{0} {7}"},
        {engine::format("{0}", std::string("지민")), "지민"},
        {engine::format("{0} {1}", Tab::Diary, static_cast<Tab>(9)), "Diary 9"},
        {engine::format("{0} {1}", true, -3LL), "true -3"},
        {engine::format("{0}", 0.1f), "0.1"},
        {engine::format("{0}", 2.5), "2.5"},
        {engine::format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m_Got, c.m_Want);
}

TEST(Format, Alignment) {
    // A positive width pads on the left, a negative one on the right, and longer text is never
    // cut. The number format is applied first: 2.25 becomes "2.3", then three spaces fill it to
    // six characters.
    const Case cases[] = {
        {engine::format("[{0,5}]", 42), "[   42]"},      {engine::format("[{0,-5}]", 42), "[42   ]"},
        {engine::format("[{0,4}]", "지민"), "[  지민]"},  // width counts characters, not bytes
        {engine::format("[{0,2}]", 12345), "[12345]"},   {engine::format("[{0,6:0.0}]", 2.25), "[   2.3]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m_Got, c.m_Want);
}

TEST(Format, CustomNumberPatterns) {
    // Each 0 is a digit that must appear, while # appears only when needed, and the sign does not
    // count toward the digits. Rounding can add a digit, as 9.999 becomes "10.00". A % inside the
    // pattern multiplies by 100, but one after the closing brace is plain text. The smallest int64
    // is listed because its magnitude, 2^63, does not fit in an int64, so simple negation would
    // overflow.
    const Case cases[] = {
        {engine::format("{0:00}", 5), "05"},
        {engine::format("{0:00}:{1:00}:{2:00}", 1, 2, 30), "01:02:30"},
        {engine::format("{0:00}", 123), "123"},
        {engine::format("{0:00}", -5), "-05"},
        {engine::format("{0:0}", 2.5), "3"},  // half away from zero
        {engine::format("{0:0}", -2.5), "-3"},
        {engine::format("{0:0}", 0.4), "0"},
        {engine::format("{0:0.00}", 1.005), "1.00"},  // 1.005 is below the tie in binary
        {engine::format("{0:0.00}", 0.125), "0.13"},
        {engine::format("{0:0.00}", 3), "3.00"},
        {engine::format("{0:0.00}", -0.001), "0.00"},  // no negative zero
        {engine::format("{0:0.00}", 9.999), "10.00"},
        {engine::format("{0:0.000}%", 12.34567), "12.346%"},
        {engine::format("{1:0.00MB} / {2:0.00MB}", "", 1.5f, 20.0), "1.50MB / 20.00MB"},
        {engine::format("{0:0.0#}", 1.5), "1.5"},
        {engine::format("{0:0.0#}", 1.256), "1.26"},
        {engine::format("{0:#,##0}", 1234567), "1,234,567"},
        {engine::format("{0:#,##0.00}", -1234.5), "-1,234.50"},
        {engine::format("{0:0%}", 0.25), "25%"},
        {engine::format("{0:0.0' pts'}", 2), "2.0 pts"},
        {engine::format("{0:0.00}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808.00"},
        {engine::format("{0:0.00}", 1e20), "100000000000000000000.00"},
        {engine::format("{0:0.00}", std::numeric_limits<double>::infinity()), "Infinity"},
        {engine::format("{0:0.00}", "text"), "text"},  // text ignores number formats
        {engine::format("DIARY_TAB_{0}_{1:00}", 2, 7), "DIARY_TAB_2_07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m_Got, c.m_Want);
}

TEST(Format, StandardNumberForms) {
    // The number after D or X is a minimum digit count without the sign; after F or N it is the
    // count of decimals. N also groups thousands, and the case of X sets the case of the hex
    // digits.
    const Case cases[] = {
        {engine::format("{0:D3}", 7), "007"},
        {engine::format("{0:D3}", -7), "-007"},
        {engine::format("{0:F2}", 3.14159), "3.14"},
        {engine::format("{0:F0}", 2.5), "3"},
        {engine::format("{0:N0}", 1234567.8), "1,234,568"},
        {engine::format("{0:N2}", 1234.5), "1,234.50"},
        {engine::format("{0:X}", 255), "FF"},
        {engine::format("{0:x4}", 255), "00ff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m_Got, c.m_Want);
}

TEST(Format, BadPlaceholdersAreKeptAndLogged) {
    struct Bad {
        std::string m_Got;
        const char* m_Want;
        const char* m_Log;
    };
    // Must exist before the table, because the messages are logged while its rows are built.
    engine::LogCapture capture;
    // A bad placeholder does not stop the rest: in "{2} {0}" the first stays as written and the
    // second is still filled. An unsupported number format falls back to the plain value.
    const Bad cases[] = {
        {engine::format("a {0", 1), "a {0", "unclosed '{'"},
        {engine::format("a } b", 1), "a } b", "stray '}'"},
        {engine::format("{2} {0}", 1), "{2} 1", "no argument for {2}"},
        {engine::format("{x}", 1), "{x}", "bad placeholder {x}"},
        {engine::format("{}", 1), "{}", "bad placeholder {}"},
        {engine::format("{0,abc}", 1), "{0,abc}", "bad placeholder {0,abc}"},
        {engine::format("{-1}", 1), "{-1}", "bad placeholder {-1}"},
        {engine::format("{0:E2}", 1.5), "1.5", "unsupported number format \"E2\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.m_Got, c.m_Want);
        EXPECT_TRUE(capture.contains(c.m_Log)) << c.m_Log;
    }
}

}  // namespace
