/*
 * Checks the two image steps of the packer: placing sprites in an atlas and laying a face over a
 * body picture. The atlas tests judge the coordinates that packRects writes into its rectangles by
 * rules, not by fixed positions, so another placement order can still pass. The face tests fill
 * small images with plain colours, composite them and read single pixels back.
 */
#include <gtest/gtest.h>

#include "tools/storypack/atlas_packer.h"
#include "tools/storypack/face_composite.h"

using namespace storypack;

TEST(AtlasPacking, SpritesStayInsideApartAndPadded) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
        PackSettings settings;
    };
    const Case cases[] = {
        {"one", {{200, 70}}, {2, false, 4096}},
        {"mixed",
         {{200, 70}, {128, 128}, {40, 56}, {40, 56}, {40, 56}, {600, 300}, {1, 1}, {96, 96}},
         {2, false, 4096}},
        {"power of two", {{100, 30}, {30, 100}, {64, 64}, {10, 10}}, {4, true, 1024}},
        {"no padding", {{16, 16}, {16, 16}, {16, 16}, {16, 16}}, {0, false, 4096}},
    };
    for (const auto& c : cases) {
        std::vector<PackRect> rects;
        // Only the sizes go in; packRects fills m_X and m_Y of these same elements, which the
        // checks below read.
        for (auto [w, h] : c.sizes)
            rects.push_back({w, h});
        auto result = packRects(rects, c.settings);
        ASSERT_TRUE(result) << c.name;
        int pad = c.settings.m_Padding;
        // A power of two shares no bit with the number below it: 128 & 127 is 0, while 96 & 95 is
        // 64.
        if (c.settings.m_PowerOfTwo) {
            EXPECT_EQ(result->m_Width & (result->m_Width - 1), 0) << c.name;
            EXPECT_EQ(result->m_Height & (result->m_Height - 1), 0) << c.name;
        }
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const auto& a = rects[i];
            EXPECT_GE(a.m_X, pad) << c.name;
            EXPECT_GE(a.m_Y, pad) << c.name;
            EXPECT_LE(a.m_X + a.m_W + pad, result->m_Width) << c.name;
            EXPECT_LE(a.m_Y + a.m_H + pad, result->m_Height) << c.name;
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const auto& b = rects[j];
                // Two sprites are apart when at least the padding lies between them on one axis;
                // on the other axis they may overlap.
                bool apart = a.m_X + a.m_W + pad <= b.m_X || b.m_X + b.m_W + pad <= a.m_X ||
                             a.m_Y + a.m_H + pad <= b.m_Y || b.m_Y + b.m_H + pad <= a.m_Y;
                EXPECT_TRUE(apart) << c.name << ": sprites " << i << " and " << j << " overlap";
            }
        }
    }
}

TEST(AtlasPacking, TooLargeForTheMaximumIsRefused) {
    // With padding 2 on both sides the sprite needs 304 pixels of width, more than the 256
    // allowed.
    std::vector<PackRect> rects{{300, 10}};
    EXPECT_FALSE(packRects(rects, PackSettings{2, false, 256}));
    // Each of these would fit alone, but 40 padded cells of 102 x 102 need 416160 pixels and 256 x
    // 256 has 65536.
    std::vector<PackRect> many(40, PackRect{100, 100});
    EXPECT_FALSE(packRects(many, PackSettings{2, true, 256}));
}

TEST(FaceComposite, FaceLandsAtTheOffsetFromTheTopCentre) {
    // A 200 x 200 face at (0, -300) on a 1000 x 2000 body covers columns 400..599 and rows 1600..1799
    // counted from the bottom, that is rows 200..399 from the top.
    Image body(1000, 2000);
    body.fill(10, 20, 30, 255);
    Image face(200, 200);
    face.fill(250, 0, 0, 255);
    compositeFace(body, face, 0, -300);
    auto red = [&](int x, int y) { return body.at(x, y)[0] == 250; };
    // The first two probes are opposite corners of the face; the other four lie one pixel beyond
    // its left, right, top and bottom edges.
    EXPECT_TRUE(red(400, 200));
    EXPECT_TRUE(red(599, 399));
    EXPECT_FALSE(red(399, 300));
    EXPECT_FALSE(red(600, 300));
    EXPECT_FALSE(red(500, 199));
    EXPECT_FALSE(red(500, 400));
}

TEST(FaceComposite, BlendFollowsTheAlphaRules) {
    Image body(2, 1);
    body.fill(0, 0, 0, 0);
    body.at(1, 0)[0] = 100, body.at(1, 0)[3] = 128;  // half-transparent body pixel
    Image face(2, 1);
    face.fill(200, 0, 0, 0);
    face.at(0, 0)[3] = 60;   // over a transparent body pixel: taken as it is
    face.at(1, 0)[3] = 255;  // opaque over the body: replaces it, alpha becomes full
    // The face has to cover the body's single row, or the checks below would read untouched
    // pixels.
    compositeFace(body, face, 0, -1);
    EXPECT_EQ(body.at(0, 0)[0], 200);
    EXPECT_EQ(body.at(0, 0)[3], 60);
    EXPECT_EQ(body.at(1, 0)[0], 200);
    EXPECT_EQ(body.at(1, 0)[3], 255);
}
