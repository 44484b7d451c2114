/*
 * Checks text from the font file to the draw list: metrics, glyph images packed into page
 * textures, and the quads made from them. A FontLibrary hands out fonts by size and style, and a
 * font keeps its own pages. The tests that need NanumGothic are skipped where it isn't installed;
 * the last one uses a path that doesn't exist and runs everywhere.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/gfx/font.h"

using namespace engine::gfx;

namespace {

bool haveNanum() {
    return std::filesystem::exists(FontLibrary::kDEFAULT_REGULAR);
}

}  // namespace

TEST(Font, KoreanGlyphsExistAndRasteriseToVisiblePixels) {
    if (!haveNanum()) {
        GTEST_SKIP() << "NanumGothic is not installed (fonts-nanum)";
    }
    FontLibrary fonts;
    auto font = fonts.font(32);
    ASSERT_TRUE(font);
    const auto& ga = font->metrics(U'가');
    EXPECT_TRUE(ga.m_Present);
    EXPECT_GT(ga.m_Advance, 20);
    EXPECT_GT(ga.m_MaxX, ga.m_MinX);

    const GlyphImage* img = font->image(U'가');
    ASSERT_TRUE(img);
    EXPECT_GT(img->m_Width, 10);
    EXPECT_GT(img->m_Height, 10);
    int opaque = 0;
    for (int y = 0; y < img->m_Height; ++y) {
        for (int x = 0; x < img->m_Width; ++x) {
            // Page rows are stored top first; the pixel API counts rows from the bottom.
            int row = img->m_Page->height() - 1 - (img->m_Y + y);
            // The comparison adds 1 for each pixel that is more than half opaque.
            opaque += img->m_Page->pixel(img->m_X + x, row).a > 128;
        }
    }
    EXPECT_GT(opaque, 30);
    // The glyph sits above the baseline and within the ascent.
    EXPECT_GT(img->m_Top, 0);
    EXPECT_LE(img->m_Top, font->ascent() + 1);
}

TEST(Font, MetricsAreTheSameForEveryLibraryAndSpacesDrawNothing) {
    if (!haveNanum()) {
        GTEST_SKIP() << "NanumGothic is not installed (fonts-nanum)";
    }
    FontLibrary a, b;
    auto fa = a.font(24), fb = b.font(24);
    ASSERT_TRUE(fa && fb);
    const char* text = "안녕하세요, Hello World!";
    // Compared exactly, since text laid out with one library must fit when another one measures
    // it.
    EXPECT_EQ(fa->measure(text), fb->measure(text));
    EXPECT_EQ(fa->lineHeight(), fb->lineHeight());
    EXPECT_GT(fa->measure(text), 0);
    EXPECT_EQ(fa->measure(""), 0);
    EXPECT_EQ(fa->measure("ab"),
              fa->metrics('a').m_Advance + fa->kerning('a', 'b') + fa->metrics('b').m_Advance);

    EXPECT_GT(fa->metrics(' ').m_Advance, 0);
    // A space moves the pen but has no image, so callers must expect a null pointer here.
    EXPECT_EQ(fa->image(' '), nullptr);
    EXPECT_GT(fa->ascent(), 0);
    EXPECT_LT(fa->descent(), 0);
    // The descent is negative, so subtracting it adds the part below the baseline: 20 and -5 would
    // make 25.
    EXPECT_GE(fa->lineHeight(), fa->ascent() - fa->descent());
}

TEST(Font, SizesAndStylesAreCachedSeparately) {
    if (!haveNanum()) {
        GTEST_SKIP() << "NanumGothic is not installed (fonts-nanum)";
    }
    FontLibrary fonts;
    auto regular = fonts.font(24);
    // The same pointer comes back, not just an equal font.
    EXPECT_EQ(fonts.font(24), regular);
    auto bold = fonts.font(24, {true, false});
    ASSERT_TRUE(bold);
    EXPECT_NE(bold, regular);
    EXPECT_TRUE(bold->style().m_Bold);
    EXPECT_GT(fonts.font(48)->measure("가나다"), regular->measure("가나다"));
}

TEST(Font, GlyphQuadsGoIntoTheDrawListWithThePageTexture) {
    if (!haveNanum()) {
        GTEST_SKIP() << "NanumGothic is not installed (fonts-nanum)";
    }
    FontLibrary fonts;
    auto font = fonts.font(20);
    DrawList list;
    float pen = 0;
    for (char32_t c : std::u32string(U"가 A")) {
        // emitGlyph returns the advance of its one glyph. It doesn't know the next character, so
        // kerning is left to the caller.
        pen += font->emitGlyph(list, {}, c, {pen, 0}, {255, 255, 255, 255});
    }
    // measure() includes the kerning of both pairs, which the loop above left out, so it is taken
    // off before comparing.
    EXPECT_EQ(pen, font->measure("가 A") - font->kerning(U'가', ' ') - font->kerning(' ', 'A'));
    list.finish();
    ASSERT_EQ(list.batches().size(), 1u);  // two glyphs on one page; the space draws nothing
    EXPECT_EQ(list.batches()[0].m_IndexCount, 12u);
    EXPECT_EQ(font->pageCount(), 1u);
}

TEST(Font, GlyphsStayInsideTheirPagesAcrossAShortFirstPage) {
    if (!haveNanum()) {
        GTEST_SKIP() << "NanumGothic is not installed (fonts-nanum)";
    }
    FontLibrary fonts;
    struct Case {
        int size;
        std::size_t glyphs;
    };
    // A size whose glyphs fill the first page and spill onto more, and one whose glyphs are taller than the
    // first page's strip.
    for (const Case c : {Case{34, 300}, Case{200, 6}}) {
        auto font = fonts.font(c.size);
        ASSERT_TRUE(font);
        std::set<const Texture*> pages;
        for (std::size_t i = 0; i < c.glyphs; ++i) {
            // Hangul syllables follow one another in Unicode from this one on, over 11,000 of
            // them, so 300 steps stay among real characters.
            const GlyphImage* img = font->image(static_cast<char32_t>(U'가' + i));
            ASSERT_TRUE(img) << c.size << " glyph " << i;
            EXPECT_LE(img->m_X + img->m_Width, img->m_Page->width()) << c.size << " glyph " << i;
            EXPECT_LE(img->m_Y + img->m_Height, img->m_Page->height()) << c.size << " glyph " << i;
            pages.insert(img->m_Page.get());
        }
        EXPECT_GT(pages.size(), 1u) << c.size;
        // Each page the font opened must hold at least one of these glyphs.
        EXPECT_EQ(pages.size(), font->pageCount()) << c.size;
    }
}

TEST(Font, MissingFontFileGivesNoFontAndOneLogLine) {
    FontLibrary fonts;
    fonts.setFontFiles("/nonexistent/font.ttf");
    engine::LogCapture log;
    EXPECT_FALSE(fonts.font(24));
    EXPECT_FALSE(fonts.font(30));
    int lines = 0;
    for (const auto& line : log.lines()) {
        // Adds 1 for each line that names the file; other lines are ignored. Two sizes fail, but
        // the file is reported once.
        lines += line.m_Text.find("/nonexistent/font.ttf") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}
