#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/gfx/offscreen_renderer.h"
#include "engine/gfx/screenshot_compare.h"

using namespace engine::gfx;

namespace {

// Pixel at (x, y) in output pixels, y from the top, as a screen shows it.
Color32 screenPixel(const Texture& frame, int x, int y) {
    return frame.pixel(x, frame.height() - 1 - y);
}

Quad square(float cx, float cy, float size, Color32 color) {
    return Quad::rect(Rect::fromCenter(cx, cy, size, size), 0, 0, 1, 1, color);
}

}  // namespace

TEST(OffscreenRenderer, DrawsTintedQuadsWhereTheLayoutPutsThem) {
    auto renderer = OffscreenRenderer::create(72, 128);  // a tenth of 720 x 1280
    ASSERT_TRUE(renderer);
    DrawList list;
    list.setClearColor({0, 0, 64, 255});
    list.addQuad({RenderLayer::UI, 0, 0, 0}, nullptr, square(0, 0, 200, {255, 0, 0, 255}));
    // Drawn above the red one at a higher widget depth although added first.
    list.addQuad({RenderLayer::UI, 0, 0, 5}, nullptr, square(0, 0, 100, {0, 255, 0, 255}));
    list.addQuad({RenderLayer::UI, 0, 0, 5}, nullptr, square(300, 600, 40, {255, 255, 255, 128}));
    ASSERT_TRUE(renderer->render(list));
    EXPECT_EQ(renderer->lastStats().m_Batches, 1u);
    auto frame = renderer->capture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 72);
    EXPECT_TRUE(frame->name().empty());
    EXPECT_EQ(screenPixel(*frame, 36, 64), (Color32{0, 255, 0, 255}));      // centre
    EXPECT_EQ(screenPixel(*frame, 36 + 8, 64), (Color32{255, 0, 0, 255}));  // inside red, outside green
    EXPECT_EQ(screenPixel(*frame, 2, 2), (Color32{0, 0, 64, 255}));         // background
    // Half-transparent white over the background at the top-right (300, 600) -> pixel (66, 4).
    Color32 blended = screenPixel(*frame, 66, 4);
    EXPECT_NEAR(blended.r, 128, 3);
    EXPECT_NEAR(blended.b, 64 + (255 - 64) / 2, 3);
}

TEST(OffscreenRenderer, TexturesAreSampledTheRightWayUp) {
    auto renderer = OffscreenRenderer::create(72, 128);
    auto tex = Texture::create(2, 2);
    tex->setFilter(FilterMode::Point);
    tex->setPixel(0, 1, {255, 0, 0, 255});  // top-left (row 1 is the top row)
    tex->setPixel(1, 1, {0, 255, 0, 255});
    tex->setPixel(0, 0, {0, 0, 255, 255});  // bottom-left
    tex->setPixel(1, 0, {255, 255, 255, 255});
    DrawList list;
    list.addQuad({}, tex, Quad::rect({-360, -640, 720, 1280}, 0, 0, 1, 1, {255, 255, 255, 255}));
    ASSERT_TRUE(renderer->render(list));
    auto frame = renderer->capture();
    EXPECT_EQ(screenPixel(*frame, 10, 10), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(screenPixel(*frame, 60, 10), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(screenPixel(*frame, 10, 120), (Color32{0, 0, 255, 255}));
}

TEST(OffscreenRenderer, StageCameraMovesOnlyTheStage) {
    auto renderer = OffscreenRenderer::create(72, 128);
    DrawList list;
    list.stageCamera().m_X = 100;  // shake/tilt: the stage shifts left by 100 units = 10 pixels
    list.addQuad({RenderLayer::Stage, 0, 0, 0}, nullptr, square(0, 0, 20, {255, 0, 0, 255}));
    list.addQuad({RenderLayer::UI, 0, 0, 0}, nullptr, square(0, 300, 20, {0, 255, 0, 255}));
    ASSERT_TRUE(renderer->render(list));
    auto frame = renderer->capture();
    EXPECT_EQ(screenPixel(*frame, 26, 64), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(screenPixel(*frame, 36, 64), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(screenPixel(*frame, 36, 34), (Color32{0, 255, 0, 255}));  // UI stays centred

    list.clear();
    list.stageCamera() = Camera{0.5f, 0, 0};  // zoomed in: the 100-unit square covers 20 pixels, not 10
    list.addQuad({RenderLayer::Stage, 0, 0, 0}, nullptr, square(0, 0, 100, {255, 0, 0, 255}));
    ASSERT_TRUE(renderer->render(list));
    frame = renderer->capture();
    EXPECT_EQ(screenPixel(*frame, 36 + 8, 64), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(screenPixel(*frame, 36 + 12, 64), (Color32{0, 0, 0, 255}));
}

TEST(OffscreenRenderer, NeighbouringQuadsLeaveNoSeamDespiteFloatNoise) {
    // A sliced sprite's centre and right slices as nested transforms deliver them: the left edge is a hair
    // off a whole pixel, the shared edge is exact.
    auto renderer = OffscreenRenderer::create(720, 1280);
    auto tex = Texture::create(64, 64);
    tex->fill({255, 0, 0, 255});
    DrawList list;
    list.setClearColor({0, 0, 255, 255});
    list.addQuad(
        {}, tex,
        Quad::rect({-289.99997f, 254.99997f, 259.99997f, 50}, 0.3f, 0.3f, 0.7f, 0.7f, {255, 255, 255, 255}));
    list.addQuad({}, tex, Quad::rect({-30, 254.99997f, 20, 50}, 0.7f, 0.3f, 1, 0.7f, {255, 255, 255, 255}));
    ASSERT_TRUE(renderer->render(list));
    auto frame = renderer->capture();
    for (int x = 71; x < 350; ++x) {
        ASSERT_EQ(screenPixel(*frame, x, 360), (Color32{255, 0, 0, 255})) << "column " << x;
    }
}

// A small opaque atlas region with transparent padding around it, stretched over the whole screen as a
// full-screen dim is: every column, the edges included, shows the region and none of the padding.
TEST(OffscreenRenderer, StretchedAtlasRegionCoversTheScreenEdgeToEdge) {
    struct Case {
        int m_AtlasWidth, m_AtlasHeight, m_X, m_Y;
    };
    // Texel edges whose UV (x / width) comes back just below the whole texel in float, and plain ones.
    const Case cases[] = {{614, 500, 2, 490}, {500, 614, 490, 2}, {512, 512, 2, 2}, {600, 500, 2, 490}};
    auto renderer = OffscreenRenderer::create(720, 1280);
    ASSERT_TRUE(renderer);
    for (const Case& c : cases) {
        auto atlas = Texture::create(c.m_AtlasWidth, c.m_AtlasHeight);  // transparent
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                atlas->setPixel(c.m_X + x, c.m_AtlasHeight - 1 - (c.m_Y + y), {255, 255, 255, 255});
            }
        }
        DrawList list;
        list.setClearColor({255, 0, 0, 255});
        list.addQuad(
            {}, atlas,
            Quad::rectFromPixels({-360, -640, 720, 1280}, *atlas, c.m_X, c.m_Y, 8, 8, {0, 0, 0, 255}));
        ASSERT_TRUE(renderer->render(list));
        auto frame = renderer->capture();
        std::string where = std::to_string(c.m_AtlasWidth) + " x " + std::to_string(c.m_AtlasHeight) +
                            " at " + std::to_string(c.m_X) + ", " + std::to_string(c.m_Y);
        for (int x : {0, 30, 60, 90, 120, 360, 600, 690, 719}) {
            for (int y : {0, 640, 1279}) {
                ASSERT_EQ(screenPixel(*frame, x, y), (Color32{0, 0, 0, 255}))
                    << where << ": pixel " << x << ", " << y;
            }
        }
        for (int y : {30, 60, 90, 120, 1160, 1190, 1220, 1250}) {
            ASSERT_EQ(screenPixel(*frame, 360, y), (Color32{0, 0, 0, 255})) << where << ": row " << y;
        }
    }
}

TEST(OffscreenRenderer, LetterboxesOtherAspectsAndClipsToTheVirtualArea) {
    auto renderer = OffscreenRenderer::create(100, 128);  // wider than 720 x 1280 at this height
    DrawList list;
    list.setClearColor({10, 10, 10, 255});
    // Larger than the virtual area: must not spill into the bars.
    list.addQuad({RenderLayer::Stage, 0, 0, 0}, nullptr, square(0, 0, 5000, {255, 0, 0, 255}));
    ASSERT_TRUE(renderer->render(list));
    auto frame = renderer->capture();
    EXPECT_EQ(screenPixel(*frame, 5, 64), (Color32{0, 0, 0, 255}));  // left bar (14 px)
    EXPECT_EQ(screenPixel(*frame, 50, 64), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(screenPixel(*frame, 95, 64), (Color32{0, 0, 0, 255}));  // right bar
}

TEST(OffscreenRenderer, ChangedPixelsAreUploadedAgainAndUnchangedOnesAreNot) {
    auto renderer = OffscreenRenderer::create(8, 8);
    auto tex = Texture::create(1, 1);
    tex->fill({255, 0, 0, 255});
    DrawList list;
    list.setVirtualSize(8, 8);
    auto draw = [&] {
        list.clear();
        list.addQuad({}, tex, square(0, 0, 8, {255, 255, 255, 255}));
        EXPECT_TRUE(renderer->render(list));
        return screenPixel(*renderer->capture(), 4, 4);
    };
    EXPECT_EQ(draw(), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(renderer->lastStats().m_Uploads, 1u);
    EXPECT_EQ(draw(), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(renderer->lastStats().m_Uploads, 0u);
    tex->setPixel(0, 0, {0, 0, 255, 255});
    EXPECT_EQ(draw(), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(renderer->lastStats().m_Uploads, 1u);
}

TEST(OffscreenRenderer, TexturesOutliveTheirRendererAndMoveToTheNextOne) {
    auto tex = Texture::create(4, 4);
    tex->fill({0, 255, 0, 255});
    // Renderers made one after another often reuse the same address; each must upload the texture anew
    // instead of drawing with the dead renderer's copy.
    for (int round = 0; round < 4; ++round) {
        auto renderer = OffscreenRenderer::create(8, 8);
        DrawList list;
        list.addQuad({}, tex, square(0, 0, 5000, {255, 255, 255, 255}));
        engine::LogCapture log;
        ASSERT_TRUE(renderer->render(list)) << round;
        EXPECT_EQ(renderer->lastStats().m_Uploads, 1u) << round;
        EXPECT_EQ(screenPixel(*renderer->capture(), 4, 4), (Color32{0, 255, 0, 255})) << round;
        EXPECT_TRUE(log.lines().empty()) << round;
    }
    tex.reset();
}

TEST(OffscreenRenderer, WritesAPngScreenshot) {
    auto dir = std::filesystem::temp_directory_path() / ("gfx_offscreen_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto renderer = OffscreenRenderer::create(36, 64);
    DrawList list;
    list.addQuad({}, nullptr, square(0, 0, 360, {255, 255, 0, 255}));
    ASSERT_TRUE(renderer->render(list));
    auto path = (dir / "shot.png").string();
    ASSERT_TRUE(renderer->saveScreenshot(path));
    auto shot = Texture::load(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 36);
    EXPECT_EQ(shot->height(), 64);
    EXPECT_EQ(screenPixel(*shot, 18, 32), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(screenPixel(*shot, 1, 1), (Color32{0, 0, 0, 255}));
    std::filesystem::remove_all(dir);
}

TEST(OffscreenRenderer, InvalidSizeGivesNoRenderer) {
    engine::LogCapture log;
    EXPECT_FALSE(OffscreenRenderer::create(0, 10));
    EXPECT_TRUE(log.contains("invalid size"));
}

namespace {

// Texels of every alpha and colour, so blending and position both show.
TexturePtr noise(int w, int h, std::uint32_t seed, bool opaque) {
    auto t = Texture::create(w, h);
    auto bytes = t->mutableBytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = static_cast<std::uint8_t>(seed >> 24);
        if (opaque && i % 4 == 3) {
            bytes[i] = 255;
        }
    }
    t->apply();
    return t;
}

}  // namespace

// The surface draws plain rectangles itself; a small scene of every kind of quad, rectangles and others
// interleaved, must come out as SDL's renderer draws it alone: the same pixels covered, colours within
// rounding.
TEST(OffscreenRenderer, OwnRectanglesDrawWhatSdlDraws) {
    auto background = noise(720, 1560, 1, true);
    auto translucentBackground = noise(720, 1560, 3, false);
    auto picture = noise(97, 61, 2, false);
    auto solid = Texture::create(1, 1);
    solid->fill({40, 200, 90, 255});
    // A shake puts the stage between pixels; the background either leaves a column uncovered or covers the
    // whole surface (then it is drawn over the clear colour without the clear being written).
    for (float shake : {2.3f, -3.6f, 0.0f}) {
        DrawList list;
        list.setClearColor({20, 30, 40, 255});
        list.stageCamera().m_X = shake;
        list.addQuad({RenderLayer::Stage, 0, 0, 0}, shake < 0 ? translucentBackground : background,
                     Quad::rect(Rect::fromCenter(0, 0, 720, 1560), 0, 0, 1, 1, {255, 255, 255, 255}));
        const Color32 tints[] = {
            {255, 255, 255, 255}, {200, 150, 100, 255}, {255, 255, 255, 120}, {90, 250, 30, 60}};
        for (int i = 0; i < 4; ++i) {
            // One to one, at whole and fractional positions; the last one over the top edge, and the first
            // atlas region over the left edge.
            const float x = -340.0f + 150 * i + (i % 2 ? 0.4f : 0), y = i == 3 ? 610.5f : 200.0f - 37.25f * i;
            list.addQuad({RenderLayer::UI, 1, 0, i}, picture,
                         Quad::rect({x, y, 97, 61}, 0, 0, 1, 1, tints[i]));
            list.addQuad(
                {RenderLayer::UI, 1, 0, i}, picture,
                Quad::rectFromPixels({-400.0f + 60 * i, 600, 30, 20}, *picture, 10, 5, 30, 20, tints[i]));
        }
        // Scaled, mirrored and rotated quads go through SDL, in between the rectangles.
        list.addQuad({RenderLayer::UI, 2, 0, 0}, picture,
                     Quad::rect({-300, -200, 200, 100}, 0, 0, 1, 1, tints[0]));
        list.addQuad({RenderLayer::UI, 2, 0, 1}, picture,
                     Quad::rect({-50, -200, 97, 61}, 1, 0, 0, 1, tints[1]));
        list.addQuad(
            {RenderLayer::UI, 2, 0, 2}, picture,
            Quad::rect(Rect::fromCenter(0, 0, 97, 61), 0, 0, 1, 1, tints[0])
                .transformed(Affine2D::translation(150, -150) * Affine2D{0.8f, 0.6f, -0.6f, 0.8f, 0, 0}));
        list.addQuad({RenderLayer::UI, 2, 0, 3}, nullptr,
                     Quad::rect({-360, -500, 720, 120}, 0, 0, 1, 1, {0, 0, 0, 180}));
        list.addQuad({RenderLayer::UI, 2, 0, 4}, solid,
                     Quad::rect({-200, -480, 90.5f, 40}, 0, 0, 1, 1, tints[2]));
        // Clipped to a soft-edged region: cut into cells whose alpha fades, and a scissored rotated one.
        ClipRegion clip{{-100, -640, 300, 100}, 20, 10};
        list.addQuad({RenderLayer::Popup, 0, 0, 0}, picture,
                     Quad::rect({-150, -620, 97, 61}, 0, 0, 1, 1, tints[0]), &clip);
        list.addQuad({RenderLayer::Popup, 0, 0, 1}, picture,
                     Quad::rect({100, -600, 97, 61}, 0, 0, 1, 1, tints[0]), &clip);
        list.addQuad({RenderLayer::Popup, 0, 0, 2}, picture,
                     Quad::rect({0, -620, 97, 61}, 0, 0, 1, 1, tints[0])
                         .transformed(Affine2D{0.8f, 0.6f, -0.6f, 0.8f, 0, 0}),
                     &clip);

        auto own = OffscreenRenderer::create(720, 1280);
        auto sdl = OffscreenRenderer::create(720, 1280, OffscreenRenderer::Path::SdlOnly);
        ASSERT_TRUE(own && sdl);
        ASSERT_TRUE(own->render(list));
        ASSERT_TRUE(sdl->render(list));
        auto ownFrame = own->capture();
        auto sdlFrame = sdl->capture();
        ASSERT_TRUE(ownFrame && sdlFrame);
        CompareOptions options;
        // SDL's blitters truncate where these round, by up to two levels a blend; layers of translucent
        // pictures add up to a few more. A pixel covered by the one and not the other differs far more.
        options.m_Tolerance = 6;
        const CompareResult result = compareImages(*ownFrame, *sdlFrame, options);
        EXPECT_TRUE(result.m_Match) << result.m_Message << " (largest difference "
                                    << result.m_LargestDifference << ", " << result.m_DifferentPixels
                                    << " pixels), shake " << shake;
    }
}

TEST(NullRenderer, CountsWhatWouldBeDrawn) {
    NullRenderer renderer;
    DrawList list;
    list.addQuad({}, nullptr, square(0, 0, 10, {255, 255, 255, 255}));
    EXPECT_TRUE(renderer.render(list));
    EXPECT_EQ(renderer.lastStats().m_Batches, 1u);
    EXPECT_EQ(renderer.lastStats().m_Triangles, 2u);
    EXPECT_EQ(renderer.width(), 720);
}
