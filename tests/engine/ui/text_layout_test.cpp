/*
 * Checks how styled text becomes positioned glyphs, lines and underline or strike bars. Input
 * passes through styledText() first, so markup is resolved before layout sees it. Most tests go
 * through lay() with fixed-width metrics, which lets the expected sizes be added up by hand. The
 * last test uses the shared real font instead, and so compares against ranges and against another
 * layout.
 */
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include "engine/ui/font_metrics.h"
#include "engine/ui/library_font.h"

namespace engine::ui {
namespace {

// FixedFontMetrics at size 20: ASCII advances 10, Hangul 20, line height 25.
const FixedFontMetrics kFONT;

// A wrap of 0 means no wrapping, and a box of 0 aligns the lines within the widest one.
TextLayout lay(const char* text, float wrap = 0.0f, TextAlign align = TextAlign::Left, float box = 0.0f) {
    TextLayoutSettings s;
    s.m_FontSize = 20;
    s.m_WrapWidth = wrap;
    s.m_Align = align;
    s.m_BoxWidth = box;
    return layoutText(styledText(text), kFONT, s);
}

// Rebuilds one line from its range in the shared glyph array. Glyphs outside ASCII become a single
// #, so one output character stands for one glyph.
std::string lineText(const TextLayout& layout, int line) {
    std::string out;
    const TextLine& l = layout.m_Lines[line];
    for (int i = l.m_FirstGlyph; i < l.m_FirstGlyph + l.m_GlyphCount; ++i) {
        char32_t c = layout.m_Glyphs[i].m_CodePoint;
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string("#");
    }
    return out;
}

struct SizeCase {
    const char* m_Text;
    float m_Wrap;
    float m_Width;
    float m_Height;
    int m_Lines;
};

// Found by googletest through argument-dependent lookup, so it must stay in the namespace of
// SizeCase.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << '"' << c.m_Text << '"';
}

class PrintedSize : public testing::TestWithParam<SizeCase> {};

// Checks the three totals of a layout against the table: the widest line, the height of all lines
// and their count.
TEST_P(PrintedSize, MatchesTheVisibleText) {
    const SizeCase& c = GetParam();
    TextLayout layout = lay(c.m_Text, c.m_Wrap);
    EXPECT_FLOAT_EQ(layout.m_Width, c.m_Width);
    EXPECT_FLOAT_EQ(layout.m_Height, c.m_Height);
    EXPECT_EQ(static_cast<int>(layout.m_Lines.size()), c.m_Lines);
}

// Empty text still has one line, though its size is zero. At 75, "aaa bbb" takes 70 and fits, but
// adding " ccc" would need 110; at 69 each word gets its own line. A line exactly as wide as the
// limit, 70 in 70, is not broken. The long word splits into abc, def and gh.
INSTANTIATE_TEST_SUITE_P(Cases, PrintedSize,
                         testing::Values(SizeCase{"", 0, 0, 0, 1}, SizeCase{"abc", 0, 30, 25, 1},
                                         // Markup counts nothing toward the width.
                                         SizeCase{"[FFFFFF]a[FF0000][b]bc[/b][-][-]", 0, 30, 25, 1},
                                         SizeCase{"한글", 0, 40, 25, 1},
                                         SizeCase{"[00FF00]한[-]a", 0, 30, 25, 1},
                                         SizeCase{"ab\ncdef", 0, 40, 50, 2},
                                         // Trailing spaces do not widen a line.
                                         SizeCase{"ab   ", 0, 20, 25, 1},
                                         // Wrapping at spaces; the width is the widest line.
                                         SizeCase{"aaa bbb ccc", 75, 70, 50, 2},
                                         SizeCase{"aaa bbb ccc", 69, 30, 75, 3},
                                         SizeCase{"aaa bbb", 70, 70, 25, 1},
                                         // A word longer than the line is broken inside.
                                         SizeCase{"abcdefgh", 30, 30, 75, 3},
                                         // Korean words wrap at spaces too.
                                         SizeCase{"안녕하세요 반가워요", 110, 100, 50, 2}));

TEST(TextLayout, WrapsAtSpacesAndDropsTheBreakingSpace) {
    TextLayout layout = lay("the quick brown fox", 100);
    // Fatal, because the second line is indexed below. "the quick" takes 90 of the 100, and "
    // brown" would bring it to 150.
    ASSERT_EQ(layout.m_Lines.size(), 2u);
    EXPECT_EQ(lineText(layout, 0), "the quick");
    EXPECT_EQ(lineText(layout, 1), "brown fox");
    // The line starts with the b of "brown" at the left edge; a space kept at its start would push
    // that word to 10.
    EXPECT_FLOAT_EQ(layout.m_Glyphs[layout.m_Lines[1].m_FirstGlyph].m_X, 0.0f);
    EXPECT_FLOAT_EQ(layout.m_Lines[1].m_Top, 25.0f);
}

TEST(TextLayout, AlignsLinesInTheBox) {
    struct Case {
        TextAlign m_Align;
        float m_FirstX;
    };
    // The text takes 30 of the 100, leaving 70: none of it goes before a left-aligned line, half
    // before a centred one and all before a right-aligned one.
    for (Case c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, 35}, Case{TextAlign::Right, 70}}) {
        TextLayout layout = lay("abc", 0, c.m_Align, 100);
        EXPECT_FLOAT_EQ(layout.m_Glyphs[0].m_X, c.m_FirstX);
    }
    // Without a box, lines align within the widest line.
    TextLayout layout = lay("a\nabc", 0, TextAlign::Right);
    // The first line is 10 wide and the widest 30, so it moves right by 20.
    EXPECT_FLOAT_EQ(layout.m_Glyphs[0].m_X, 20.0f);
}

TEST(TextLayout, KeepsColoursAndMakesBarsForUnderlineAndStrike) {
    TextLayout layout = lay("a[u]bc[/u][FF0000][s]d[/s][-]");
    ASSERT_EQ(layout.m_Glyphs.size(), 4u);
    EXPECT_EQ(layout.m_Glyphs[3].m_Color, 0xFF0000FFu);
    // Neighbouring underlined glyphs share one bar: b and c give a single one from 10, 20 wide.
    // The strike bar takes the red of the glyph it crosses.
    ASSERT_EQ(layout.m_Bars.size(), 2u);
    EXPECT_FLOAT_EQ(layout.m_Bars[0].m_X, 10.0f);
    EXPECT_FLOAT_EQ(layout.m_Bars[0].m_Width, 20.0f);
    EXPECT_EQ(layout.m_Bars[1].m_Color, 0xFF0000FFu);
}

TEST(TextLayout, MaxLinesDropsTheRest) {
    TextLayoutSettings s;
    s.m_FontSize = 20;
    // The height covers the kept lines, 2 * 25, and m_Truncated reports that text was left out.
    s.m_MaxLines = 2;
    TextLayout layout = layoutText(styledText("a\nb\nc"), kFONT, s);
    EXPECT_EQ(layout.m_Lines.size(), 2u);
    EXPECT_TRUE(layout.m_Truncated);
    EXPECT_FLOAT_EQ(layout.m_Height, 50.0f);
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

// The real font the game ships with: Korean glyphs exist and markup never widens a line.
TEST(TextLayoutWithFont, KoreanGlyphsHaveWidthAndMarkupDoesNotCount) {
    const FontMetrics& font = sharedFontMetrics();
    // A loose lower bound, since exact advances depend on the font file.
    EXPECT_GT(font.advance(U'한', 24, false, false), 10.0f);
    TextLayoutSettings s;
    s.m_FontSize = 24;
    TextLayout plain = layoutText(styledText("안녕하세요, world"), font, s);
    TextLayout marked =
        layoutText(styledText("[FFFFFF]안녕[-][FF0000][b]하세요[/b][-], [u]world[/u]"), font, s);
    EXPECT_GT(plain.m_Width, 100.0f);
    // Bold glyphs may be a little wider; everything else is equal.
    EXPECT_NEAR(marked.m_Width, plain.m_Width, 8.0f);
    // Colour, bold and underline must not change the height of the line.
    EXPECT_FLOAT_EQ(marked.m_Height, plain.m_Height);
    // Derived from the measured width so that it suits the real font: the whole text cannot fit,
    // and the one space is where it breaks.
    s.m_WrapWidth = plain.m_Width * 0.6f;
    EXPECT_EQ(layoutText(styledText("안녕하세요, world"), font, s).m_Lines.size(), 2u);
}

}  // namespace
}  // namespace engine::ui
