/*
 * Checks two pieces of pure layout arithmetic: cutting a sprite into textured quads, and placing
 * the cells of a grid. spriteQuads() takes the sprite's place in its texture, a drawing type, the
 * widget rectangle and a fill amount, and the tests read back rectangles and texture coordinates.
 * Most start from button(), dropping its borders where these would get in the way. Widget
 * rectangles have y pointing up, while texture coordinates here count from the top of the sprite.
 */
#include "engine/ui/sprite_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/grid_math.h"

namespace engine::ui {
namespace {

// A 40 x 20 sprite at (10, 10) of a 100 x 100 texture with 8-pixel borders left and right, 4 top and bottom.
SpriteSource button() {
    SpriteSource s;
    s.m_X = 10, s.m_Y = 10, s.m_Width = 40, s.m_Height = 20;
    s.m_Borders = {8, 4, 8, 4};
    s.m_TextureWidth = 100, s.m_TextureHeight = 100;
    return s;
}

TEST(SpriteGeometry, SimpleSpriteIsOneQuadOverTheWholeRect) {
    auto quads = spriteQuads(button(), SpriteType::Simple, {-50, -25, 100, 50}, 1.0f);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].m_Rect, (Rect{-50, -25, 100, 50}));
    // Texture coordinates are pixels over the texture size: x runs from 10 to 50 of 100, y from 10
    // to 30.
    EXPECT_FLOAT_EQ(quads[0].m_U0, 0.1f);
    EXPECT_FLOAT_EQ(quads[0].m_V0, 0.1f);
    EXPECT_FLOAT_EQ(quads[0].m_U1, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].m_V1, 0.3f);
}

TEST(SpriteGeometry, SlicedSpriteKeepsBordersAtTheirPixelSize) {
    auto quads = spriteQuads(button(), SpriteType::Sliced, {0, 0, 200, 60}, 1.0f);
    // Three rows of three, ordered from the top left, so index 4 is the centre and 8 the bottom
    // right.
    ASSERT_EQ(quads.size(), 9u);
    // Top-left corner: 8 x 4 at the widget's top-left, from the sprite's top-left texels.
    EXPECT_EQ(quads[0].m_Rect, (Rect{0, 56, 8, 4}));
    // Eight border texels make 0.08 of the texture's width and four make 0.04 of its height,
    // whatever the widget's size.
    EXPECT_FLOAT_EQ(quads[0].m_U0, 0.10f);
    EXPECT_FLOAT_EQ(quads[0].m_U1, 0.18f);
    EXPECT_FLOAT_EQ(quads[0].m_V1, 0.14f);
    // The centre stretches over the rest.
    EXPECT_EQ(quads[4].m_Rect, (Rect{8, 4, 184, 52}));
    // Bottom-right corner.
    EXPECT_EQ(quads[8].m_Rect, (Rect{192, 0, 8, 4}));
    // The pieces must add up to the widget's area; a gap or an overlap alone would change the sum.
    float area = 0;
    for (const auto& q : quads)
        area += q.m_Rect.width * q.m_Rect.height;
    EXPECT_FLOAT_EQ(area, 200.0f * 60.0f);
}

TEST(SpriteGeometry, SlicedBordersShrinkWhenTheWidgetIsSmallerThanThem) {
    auto quads = spriteQuads(button(), SpriteType::Sliced, {0, 0, 8, 60}, 1.0f);
    // Left and right borders share the 8 pixels; the empty centre column is dropped.
    ASSERT_EQ(quads.size(), 6u);
    // The borders want 8 + 8 pixels and get 8, so each is halved. With the centre gone, index 1 is
    // the right-hand column, starting where the left one ends.
    EXPECT_FLOAT_EQ(quads[0].m_Rect.width, 4.0f);
    EXPECT_FLOAT_EQ(quads[1].m_Rect.x, 4.0f);
}

TEST(SpriteGeometry, SlicedWithoutBordersDrawsLikeSimple) {
    SpriteSource s = button();
    s.m_Borders = {};
    EXPECT_EQ(spriteQuads(s, SpriteType::Sliced, {0, 0, 10, 10}, 1.0f).size(), 1u);
}

TEST(SpriteGeometry, FilledSpriteShowsTheLeftFraction) {
    SpriteSource plain = button();
    plain.m_Borders = {};
    struct Case {
        float m_Fill;
        size_t m_Quads;
        float m_Width;
        float m_U1;
    };
    // A quarter of 100 is 25 wide, and the texture is cut to match: 0.1 + 0.4 * 0.25 = 0.2.
    // Amounts outside 0 to 1 behave like the nearer limit, and an amount of zero gives no quad at
    // all.
    for (Case c : {Case{0.0f, 0, 0, 0}, Case{0.25f, 1, 25, 0.2f}, Case{1.0f, 1, 100, 0.5f},
                   Case{1.5f, 1, 100, 0.5f}, Case{-1.0f, 0, 0, 0}}) {
        auto quads = spriteQuads(plain, SpriteType::Filled, {0, 0, 100, 10}, c.m_Fill);
        ASSERT_EQ(quads.size(), c.m_Quads) << c.m_Fill;
        if (quads.empty())
            continue;
        EXPECT_FLOAT_EQ(quads[0].m_Rect.width, c.m_Width);
        EXPECT_FLOAT_EQ(quads[0].m_U1, c.m_U1);
    }
}

TEST(SpriteGeometry, FilledSpriteWithBordersKeepsItsRimAndIsCut) {
    // 8-pixel borders over 100: at a quarter the left column keeps its 8 pixels and texels, the centre is cut
    // at 25 (not the whole sprite squeezed into 25 pixels).
    auto quads = spriteQuads(button(), SpriteType::Filled, {0, 0, 100, 20}, 0.25f);
    // Three rows of two columns: the left border from 0 to 8 and the centre from 8 to 25. The
    // right border, from 92, lies beyond the cut.
    ASSERT_EQ(quads.size(), 6u);
    float right = 0;
    for (const auto& q : quads)
        right = std::max(right, q.m_Rect.right());
    EXPECT_FLOAT_EQ(right, 25.0f);
    EXPECT_FLOAT_EQ(quads[0].m_Rect.width, 8.0f);
    EXPECT_FLOAT_EQ(quads[0].m_U1, 0.18f);
    // Full: the same nine pieces as the sliced sprite.
    EXPECT_EQ(spriteQuads(button(), SpriteType::Filled, {0, 0, 100, 20}, 1.0f).size(), 9u);
}

TEST(SpriteGeometry, EmptySpriteOrWidgetDrawsNothing) {
    // A default source has no area to draw from, and the second widget has no width.
    EXPECT_TRUE(spriteQuads(SpriteSource{}, SpriteType::Simple, {0, 0, 10, 10}, 1).empty());
    EXPECT_TRUE(spriteQuads(button(), SpriteType::Simple, {0, 0, 0, 10}, 1).empty());
}

TEST(GridMath, PlacesCellsInRowsAndColumnsWithAlignment) {
    struct Case {
        GridArrangement m_Arrangement;
        int m_PerLine;
        GridAlign m_Align;
        int m_Count;
        std::vector<Vec2> m_Expected;
    };
    // A limit of 0 puts all cells on one line. Otherwise Horizontal fills a row and then goes down
    // by 50, while Vertical fills a column and then goes right by 100. Alignment works on each
    // line by its own count: with two per line centred, the pair sits at -50 and 50 and the lone
    // third cell at 0. End puts the last cell of the line at 0.
    const Case cases[] = {
        {GridArrangement::Horizontal, 2, GridAlign::Start, 3, {{0, 0}, {100, 0}, {0, -50}}},
        {GridArrangement::Vertical, 2, GridAlign::Start, 3, {{0, 0}, {0, -50}, {100, 0}}},
        {GridArrangement::Horizontal, 0, GridAlign::Center, 3, {{-100, 0}, {0, 0}, {100, 0}}},
        {GridArrangement::Horizontal, 2, GridAlign::Center, 3, {{-50, 0}, {50, 0}, {0, -50}}},
        {GridArrangement::Horizontal, 0, GridAlign::End, 2, {{-100, 0}, {0, 0}}},
        {GridArrangement::Horizontal, 0, GridAlign::Start, 0, {}},
    };
    for (const Case& c : cases) {
        GridSettings s;
        s.m_Arrangement = c.m_Arrangement;
        s.m_MaxPerLine = c.m_PerLine;
        s.m_Align = c.m_Align;
        s.m_CellWidth = 100;
        s.m_CellHeight = 50;
        // Compares the whole list, so the order of the cells matters as well as their places.
        EXPECT_EQ(gridCellPositions(s, c.m_Count), c.m_Expected);
    }
}

}  // namespace
}  // namespace engine::ui
