// Where a texture's pixels live once a renderer has drawn it: the software window renderer holds the only
// copy (and hands it back when it goes), textures that keep their pixels and the offscreen renderer keep
// them on the texture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/gfx/offscreen_renderer.h"
#include "engine/gfx/window_renderer.h"

using namespace engine::gfx;

namespace {

constexpr Color32 kRED{200, 10, 20, 255};

// A picture written whole (setPixel or a read would mark it to keep its pixels).
TexturePtr picture(const char* name) {
    auto texture = Texture::create(8, 4, name);
    std::vector<Color32> pixels(8 * 4, kRED);
    pixels[0] = {1, 2, 3, 255};  // column 0 of the bottom row
    texture->setPixels32(pixels);
    return texture;
}

void draw(Renderer& renderer, const std::vector<TexturePtr>& textures) {
    DrawList list;
    float x = -300;
    for (const auto& texture : textures) {
        list.addQuad({}, texture, Quad::rect({x, -100, 80, 40}, 0, 0, 1, 1, {255, 255, 255, 255}));
        x += 100;
    }
    ASSERT_TRUE(renderer.render(list));
}

// A hidden window on SDL's dummy video driver with the software window renderer.
class WindowPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_Window = SDL_CreateWindow("pixels", 0, 0, 72, 128, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(m_Window) << SDL_GetError();
        m_Renderer = WindowRenderer::create(m_Window, false, WindowRenderer::Kind::Software);
        ASSERT_TRUE(m_Renderer);
    }
    void TearDown() override {
        m_Renderer.reset();
        if (m_Window)
            SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* m_Window = nullptr;
    std::unique_ptr<WindowRenderer> m_Renderer;
};

TEST_F(WindowPixels, DrawnPicturesGiveTheirPixelsToTheRendererUnlessKept) {
    auto drawn = picture("drawn");
    auto composited = picture("composited");
    composited->setKeepPixels(true);
    auto readBefore = picture("read");
    EXPECT_EQ(readBefore->pixel(0, 0), (Color32{1, 2, 3, 255}));  // a read marks it
    draw(*m_Renderer, {drawn, composited, readBefore});

    EXPECT_FALSE(drawn->hasPixels());
    EXPECT_TRUE(drawn->uploadBytes().empty());
    EXPECT_TRUE(composited->hasPixels());
    EXPECT_EQ(composited->pixel(0, 0), (Color32{1, 2, 3, 255}));
    EXPECT_TRUE(readBefore->hasPixels());
    EXPECT_TRUE(readBefore->keepsPixels());
}

TEST_F(WindowPixels, ReadingADroppedPictureGivesFailureValuesAndOneLogLine) {
    auto drawn = picture("dropped");
    draw(*m_Renderer, {drawn});
    ASSERT_FALSE(drawn->hasPixels());
    engine::LogCapture capture;
    EXPECT_EQ(drawn->pixel(1, 1), Color32{});
    EXPECT_TRUE(drawn->bytes().empty());
    EXPECT_TRUE(drawn->getPixels32().empty());
    EXPECT_TRUE(drawn->getPixels().empty());
    EXPECT_FALSE(drawn->encodePng());
    EXPECT_EQ(drawn->sampleBilinear(0.5f, 0.5f).a, 0.0f);
    drawn->setPixel(0, 0, kRED);  // ignored
    EXPECT_FALSE(drawn->hasPixels());
    EXPECT_TRUE(capture.contains("dropped"));
    EXPECT_EQ(capture.lines().size(), 1u);
    // Drawn again it is still the renderer's copy.
    draw(*m_Renderer, {drawn});
}

TEST_F(WindowPixels, AWholeWriteGivesADroppedPictureNewPixelsThatAreUploaded) {
    auto frame = picture("frame");
    draw(*m_Renderer, {frame});
    ASSERT_FALSE(frame->hasPixels());
    auto bytes = frame->mutableBytes();
    ASSERT_EQ(bytes.size(), 8u * 4u * 4u);
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{90});
    EXPECT_TRUE(frame->hasPixels());
    draw(*m_Renderer, {frame});
    EXPECT_EQ(m_Renderer->lastStats().m_Uploads, 1u);
    EXPECT_FALSE(frame->hasPixels());
}

TEST_F(WindowPixels, TheRendererHandsThePixelsBackWhenItGoes) {
    auto drawn = picture("returned");
    draw(*m_Renderer, {drawn});
    ASSERT_FALSE(drawn->hasPixels());
    m_Renderer.reset();
    ASSERT_TRUE(drawn->hasPixels());
    EXPECT_EQ(drawn->pixel(0, 0), (Color32{1, 2, 3, 255}));
    EXPECT_EQ(drawn->pixel(5, 1), kRED);
    // A new renderer draws it from them.
    m_Renderer = WindowRenderer::create(m_Window, false, WindowRenderer::Kind::Software);
    ASSERT_TRUE(m_Renderer);
    drawn->setKeepPixels(false);
    draw(*m_Renderer, {drawn});
    EXPECT_EQ(m_Renderer->lastStats().m_Uploads, 1u);
    EXPECT_FALSE(drawn->hasPixels());
}

TEST_F(WindowPixels, AScreenshotRendererBesideTheWindowGetsThePixelsFromIt) {
    auto drawn = picture("shared");
    draw(*m_Renderer, {drawn});
    ASSERT_FALSE(drawn->hasPixels());
    auto shooter = OffscreenRenderer::create(720, 1280);
    ASSERT_TRUE(shooter);
    engine::LogCapture capture;
    DrawList list;
    list.addQuad({}, drawn, Quad::rect({-360, -640, 8, 4}, 0, 0, 1, 1, {255, 255, 255, 255}));
    ASSERT_TRUE(shooter->render(list));
    EXPECT_TRUE(capture.lines().empty());
    auto frame = shooter->capture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixel(0, 3), (Color32{200, 10, 20, 255}));  // the picture's top-left texel
    EXPECT_EQ(frame->pixel(0, 0), (Color32{1, 2, 3, 255}));      // its bottom-left one
    // And the window draws it again after the screenshot (in a frame unlike the one it shows).
    draw(*m_Renderer, {drawn, drawn});
    EXPECT_EQ(m_Renderer->lastStats().m_Uploads, 1u);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(OffscreenPixels, PicturesKeepTheirPixelsForTheOwnRectanglePath) {
    auto renderer = OffscreenRenderer::create(72, 128);
    ASSERT_TRUE(renderer);
    auto drawn = picture("headless");
    draw(*renderer, {drawn});
    EXPECT_TRUE(drawn->hasPixels());
    EXPECT_FALSE(drawn->keepsPixels());
}

}  // namespace
