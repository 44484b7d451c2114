/*
 * Checks the markup code at four stages: UTF-8 decoding, splitting into tokens, resolving tokens
 * into characters with a colour and style, and stripping down to the visible text. The token cases
 * are table-driven, and describe() flattens each token list into one string so that a whole result
 * can be compared and read at once. Every test passes its own literal input, so none depends on
 * another or on their order.
 */
#include "engine/ui/markup.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

// Renders tokens in a compact form: glyphs as themselves, tags in braces.
std::string describe(const std::vector<MarkupToken>& tokens) {
    std::string out;
    for (const MarkupToken& t : tokens) {
        // There is no default branch, so a token kind without a case here would add nothing to the
        // output.
        switch (t.m_Kind) {
            case MarkupKind::Glyph:
                // Code points from 0x80 up would not survive the cast to char, so they are spelled
                // out as numbers. std::to_string writes decimal, so U+C548 appears as {U+50504}
                // despite the prefix.
                if (t.m_CodePoint < 0x80) {
                    out.push_back(static_cast<char>(t.m_CodePoint));
                } else {
                    out += "{U+" + std::to_string(static_cast<unsigned>(t.m_CodePoint)) + "}";
                }
                break;
            case MarkupKind::PushColor: {
                // The longest result, such as {#FF0000FF}, takes 11 characters and the terminator,
                // which fits in 16.
                char buf[16];
                snprintf(buf, sizeof buf, "{#%08X}", t.m_Color);
                out += buf;
                break;
            }
            case MarkupKind::PopColor:
                out += "{-}";
                break;
            case MarkupKind::BoldOn:
                out += "{b}";
                break;
            case MarkupKind::BoldOff:
                out += "{/b}";
                break;
            case MarkupKind::ItalicOn:
                out += "{i}";
                break;
            case MarkupKind::ItalicOff:
                out += "{/i}";
                break;
            case MarkupKind::UnderlineOn:
                out += "{u}";
                break;
            case MarkupKind::UnderlineOff:
                out += "{/u}";
                break;
            case MarkupKind::StrikeOn:
                out += "{s}";
                break;
            case MarkupKind::StrikeOff:
                out += "{/s}";
                break;
            case MarkupKind::IgnoreColorOn:
                out += "{c}";
                break;
            case MarkupKind::IgnoreColorOff:
                out += "{/c}";
                break;
        }
    }
    return out;
}

struct TokenCase {
    const char* m_Text;
    const char* m_Expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TokenCase. A failing case then shows its markup instead of raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << '"' << c.m_Text << '"';
}

class MarkupTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(MarkupTokens, TokenizesAsExpected) {
    // The left side is a std::string, so the comparison is by content and not by pointer.
    EXPECT_EQ(describe(tokenizeMarkup(GetParam().m_Text)), GetParam().m_Expected);
}

// Six hex digits get an alpha of FF, eight carry their own, and lower case is accepted. Three
// digits are no colour. In the double-bracket case the outer brackets stay literal while the inner
// tag still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupTokens,
    testing::Values(TokenCase{"plain", "plain"}, TokenCase{"", ""},
                    TokenCase{"[FF0000]red[-]", "{#FF0000FF}red{-}"},
                    TokenCase{"[ff000080]half", "{#FF000080}half"},
                    TokenCase{"[b]B[/b][i]I[/i][u]U[/u][s]S[/s][c]C[/c]",
                              "{b}B{/b}{i}I{/i}{u}U{/u}{s}S{/s}{c}C{/c}"},
                    // Bracket text that is no tag stays literal.
                    TokenCase{"[ab]", "[ab]"}, TokenCase{"[FFF]", "[FFF]"}, TokenCase{"[x]", "[x]"},
                    TokenCase{"[GGGGGG]", "[GGGGGG]"}, TokenCase{"[/x]", "[/x]"}, TokenCase{"a[b", "a[b"},
                    TokenCase{"[]", "[]"}, TokenCase{"[FF0000", "[FF0000"}, TokenCase{"[[b]]", "[{b}]"},
                    // Tags typed in halves during typing show their start literally until they complete.
                    TokenCase{"[FFFFFF]ab[-][FF", "{#FFFFFFFF}ab{-}[FF"}));

TEST(Markup, DecodesUtf8IncludingKorean) {
    EXPECT_EQ(decodeUtf8("한글 ok"), std::u32string(U"한글 ok"));
    EXPECT_EQ(describe(tokenizeMarkup("[00FF00]안[-]")), "{#00FF00FF}{U+50504}{-}");
}

// A malformed sequence gives one replacement character as a whole, not one for each of its bytes.
TEST(Markup, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string m_Bytes;
        std::u32string m_Expected;
    };
    // The literals are split after some escapes because a hex escape takes in every hex digit that
    // follows: written in one piece, the b after \xFF would become part of the number.
    const Case cases[] = {
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xE2\x82", U"\uFFFD"},      // truncated three-byte sequence
        {"\xC0\xAF", U"\uFFFD"},      // overlong slash
        {"\xED\xA0\x80", U"\uFFFD"},  // surrogate
        {"\xE2\x82"
         "x",
         U"\uFFFDx"},  // truncated then ASCII: the ASCII survives
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeUtf8(c.m_Bytes), c.m_Expected) << c.m_Bytes;
}

TEST(Markup, ResolvesColourStackAndStyles) {
    // The third pop meets an empty stack and must leave the colour white: b is red, c green, d red
    // again, e white, and f stays white.
    auto chars = styledText("a[FF0000]b[00FF00]c[-]d[-]e[-]f[b]g[/b][c]h");
    // This has to be fatal, because the loop below indexes the eight expected colours by the size
    // of chars.
    ASSERT_EQ(chars.size(), 8u);
    const uint32_t white = 0xFFFFFFFF, red = 0xFF0000FF, green = 0x00FF00FF;
    const uint32_t expected[] = {white, red, green, red, white, white, white, white};
    for (size_t i = 0; i < chars.size(); ++i)
        EXPECT_EQ(chars[i].m_Color, expected[i]) << i;
    // Index 6 is g, inside the bold pair, and index 7 is h, after bold has closed and the
    // ignore-colour tag has opened.
    EXPECT_TRUE(chars[6].m_Style.m_Bold);
    EXPECT_FALSE(chars[7].m_Style.m_Bold);
    EXPECT_TRUE(chars[7].m_Style.m_IgnoreColor);
}

TEST(Markup, DisabledMarkupKeepsTagsAsText) {
    // With parsing off, the three characters of the tag count as text, so x lands at index 3.
    auto chars = styledText("[b]x", false);
    EXPECT_EQ(chars.size(), 4u);
    EXPECT_FALSE(chars[3].m_Style.m_Bold);
}

TEST(Markup, StripKeepsOnlyVisibleText) {
    // The last bracket group is no known tag, so it counts as visible text and survives.
    EXPECT_EQ(stripMarkup("[FFFFFF]안녕[-][FF0000][b]hi[/b][-] [x]"), std::u32string(U"안녕hi [x]"));
}

}  // namespace
}  // namespace engine::ui
