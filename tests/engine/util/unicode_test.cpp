/*
 * Checks the UTF-8 and character helpers: categories, a letters-digits-marks test for text,
 * decoding and encoding, trimming, and ASCII-only case changes. Text is held as UTF-8 bytes and
 * examined as code points, so many rows mix one-byte and multi-byte characters. Malformed bytes
 * are a case of their own: they decode to the replacement character, fail the validity test and
 * are left alone by trimming.
 */
#include <gtest/gtest.h>

#include "engine/core/unicode.h"

namespace {

using engine::UnicodeCategory;

TEST(Unicode, Categories) {
    struct Case {
        char32_t m_CodePoint;
        UnicodeCategory m_Category;
    };
    // The rows favour the edges of each group: the first and last Hangul syllables, a letter
    // beyond U+FFFF, digits outside ASCII, and look-alikes such as superscript two and zero-width
    // space that must land in Other.
    for (const auto& c : {
             Case{U'A', UnicodeCategory::Letter},
             Case{U'z', UnicodeCategory::Letter},
             Case{U'é', UnicodeCategory::Letter},
             Case{0xAC00, UnicodeCategory::Letter},   // 가
             Case{0xD7A3, UnicodeCategory::Letter},   // 힣, last Hangul syllable
             Case{0x3131, UnicodeCategory::Letter},   // ㄱ compatibility jamo
             Case{0x4E00, UnicodeCategory::Letter},   // CJK 一
             Case{0x3042, UnicodeCategory::Letter},   // あ
             Case{0x20000, UnicodeCategory::Letter},  // CJK extension B
             Case{U'0', UnicodeCategory::DecimalDigit},
             Case{U'9', UnicodeCategory::DecimalDigit},
             Case{0x0663, UnicodeCategory::DecimalDigit},          // Arabic-Indic three
             Case{0xFF11, UnicodeCategory::DecimalDigit},          // full-width one
             Case{0x0301, UnicodeCategory::NonSpacingMark},        // combining acute
             Case{0x302E, UnicodeCategory::SpacingCombiningMark},  // Hangul single dot tone mark
             Case{0x0903, UnicodeCategory::SpacingCombiningMark},  // Devanagari visarga
             Case{U' ', UnicodeCategory::WhiteSpace},
             Case{U'\t', UnicodeCategory::WhiteSpace},
             Case{0x3000, UnicodeCategory::WhiteSpace},  // ideographic space
             Case{0x00A0, UnicodeCategory::WhiteSpace},
             Case{0x2028, UnicodeCategory::WhiteSpace},
             Case{U'!', UnicodeCategory::Other},
             Case{U'_', UnicodeCategory::Other},
             Case{0x3002, UnicodeCategory::Other},   // ideographic full stop
             Case{0x00B2, UnicodeCategory::Other},   // superscript two is a number, not a decimal digit
             Case{0x1F600, UnicodeCategory::Other},  // emoji
             Case{0x200B, UnicodeCategory::Other},   // zero-width space is a format character
             Case{0x10FFFF, UnicodeCategory::Other},
         }) {
        // The cast makes the failing code point print as a hex number.
        EXPECT_EQ(engine::unicodeCategory(c.m_CodePoint), c.m_Category) << std::hex << int(c.m_CodePoint);
    }
}

TEST(Unicode, LettersDigitsAndMarksOnly) {
    struct Case {
        const char* m_Text;
        bool m_Expected;
    };
    // The empty string passes, so a caller that needs some text must test for that separately.
    // "e\xCC\x81" is an e followed by a combining accent, which passes because marks are allowed.
    // Malformed bytes fail even after a valid letter.
    for (const auto& c :
         {Case{"", true}, Case{"지민", true}, Case{"Jimin99", true}, Case{"e\xCC\x81", true},
          Case{"我的名字", true}, Case{"지 민", false}, Case{"name!", false}, Case{"😀", false},
          Case{"a_b", false}, Case{"\xff", false}, Case{"a\xE0\x80", false}}) {
        EXPECT_EQ(engine::isLettersDigitsAndMarks(c.m_Text), c.m_Expected) << c.m_Text;
    }
}

TEST(Unicode, DecodeAndEncode) {
    // The four characters take 1, 2, 3 and 4 bytes, so ten bytes must count as four code points.
    std::string text = "a\xC3\xA9\xEA\xB0\x80\xF0\x9F\x98\x80";  // a é 가 😀
    EXPECT_EQ(engine::toCodePoints(text), (std::u32string{U'a', 0xE9, 0xAC00, 0x1F600}));
    EXPECT_EQ(engine::toUtf8(engine::toCodePoints(text)), text);
    EXPECT_EQ(engine::codePointCount(text), 4u);
    EXPECT_TRUE(engine::isValidUtf8(text));
    // Validity therefore cannot be decided by looking for U+FFFD in the decoded text.
    EXPECT_TRUE(engine::isValidUtf8("\xEF\xBF\xBD")) << "a real replacement character is valid";
}

TEST(Unicode, MalformedSequencesDecodeToReplacementOneByteAtATime) {
    struct Case {
        std::string m_Bytes;
        std::u32string m_CodePoints;
    };
    const char32_t R = engine::kREPLACEMENT_CHARACTER;
    // Each bad byte gives its own replacement, and decoding resumes at the very next byte. In
    // "\xEAz" the lead byte expects two more bytes, but z is not one of them, so z is kept and not
    // swallowed. "\xC0\xAF" would spell "/" in two bytes, a longer form than allowed, so both
    // bytes are refused.
    for (const auto& c : {Case{"\xff", {R}}, Case{"\x80z", {R, U'z'}}, Case{"\xC0\xAF", {R, R}},  // overlong
                          Case{"\xED\xA0\x80", {R, R, R}},                                        // surrogate
                          Case{"\xF4\x90\x80\x80", {R, R, R, R}},  // beyond U+10FFFF
                          Case{"\xEA\xB0", {R, R}},                // cut off
                          Case{"\xEAz", {R, U'z'}}}) {
        EXPECT_EQ(engine::toCodePoints(c.m_Bytes), c.m_CodePoints);
        EXPECT_FALSE(engine::isValidUtf8(c.m_Bytes));
    }
    std::string out;
    // Encoding follows the same rule: a surrogate or a value above U+10FFFF is written as EF BF
    // BD, so the output stays valid UTF-8.
    engine::appendUtf8(out, 0xD800);
    engine::appendUtf8(out, 0x110000);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Unicode, TrimWhiteSpace) {
    struct Case {
        const char* m_Text;
        const char* m_Trimmed;
    };
    // White space here includes U+3000 (three bytes) and U+00A0 (two bytes), while spaces inside
    // the text stay. The last row keeps its stray \xff as it was, which trimming by decoding and
    // encoding again would turn into EF BF BD.
    for (const auto& c : {Case{"  name ", "name"}, Case{"\t\n지민\r\n", "지민"},
                          Case{"\xE3\x80\x80지 민\xE3\x80\x80", "지 민"}, Case{"", ""}, Case{"   ", ""},
                          Case{"a", "a"}, Case{"\xC2\xA0x\xC2\xA0", "x"}, Case{"x\xff ", "x\xff"}}) {
        EXPECT_EQ(engine::trimWhiteSpace(c.m_Text), c.m_Trimmed) << c.m_Text;
    }
}

TEST(Unicode, AsciiTestsAndInvariantCase) {
    EXPECT_TRUE(engine::isAsciiLetterOrDigit(U'Q'));
    EXPECT_TRUE(engine::isAsciiDigit(U'7'));
    EXPECT_FALSE(engine::isAsciiLetter(0xE9));
    EXPECT_FALSE(engine::isAsciiLetterOrDigit(0xFF11));
    EXPECT_EQ(engine::toUpperInvariant("ko-kr_i"), "KO-KR_I");
    // Only ASCII letters change case, so é stays as it is and the result does not depend on the
    // locale.
    EXPECT_EQ(engine::toUpperInvariant("지민é"), "지민é");
    EXPECT_EQ(engine::toLowerInvariant("EN"), "en");
}

}  // namespace
