/*
 * Runs the gallery two ways. Offscreen, it steps a headless app a given number of times, builds
 * one draw list and captures the drawn picture. In a window, a renderer installed in the app does
 * the drawing as the app steps, and the last frame can be judged by its colours to give the exit
 * code. Both ways create the app and then the UI system before the gallery objects, and a
 * completed run clears the scene while both still exist.
 */
#include "engine/gallery/gallery_run.h"

#include <set>

#include "engine/app/app.h"
#include "engine/app/headless_platform.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gallery/gallery_scene.h"
#include "engine/gfx/offscreen_renderer.h"
#include "engine/gfx/window_renderer.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui/ui_system.h"

namespace engine::gallery {

namespace {

// The frame loop's drawing step for the window: the toolkit's draw list through the window renderer,
// following the window's size.
class WindowFrameRenderer final : public engine::Renderer {
public:
    WindowFrameRenderer(ui::UiSystem& ui, std::unique_ptr<gfx::WindowRenderer> target)
        : m_Ui(ui), m_Target(std::move(target)) {}

    void render(Scene&) override {
        int w = m_Target->width(), h = m_Target->height();
        // The size is compared on each frame because a window can change size between frames;
        // updating it before buildDrawList lays the list out for the size it is drawn at.
        if (w != m_Ui.screenWidth() || h != m_Ui.screenHeight()) {
            m_Ui.setScreenSize(w, h);  // refits the UI root too
        }
        m_Ui.buildDrawList(m_List);
        m_Target->render(m_List);
        ++m_Frames;
    }
    gfx::WindowRenderer& target() { return *m_Target; }
    int frames() const { return m_Frames; }

private:
    ui::UiSystem& m_Ui;
    std::unique_ptr<gfx::WindowRenderer> m_Target;
    gfx::DrawList m_List;
    int m_Frames = 0;
};

}  // namespace

bool looksLikeGallery(const gfx::Texture& frame) {
    // Many distinct colours across a coarse sample: text, sprites and gradients, not a cleared screen.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < frame.height(); y += 16) {
        for (int x = 0; x < frame.width(); x += 16) {
            gfx::Color32 c = frame.pixel(x, y);
            // Keeping the top four bits per channel gives 4096 possible keys, so slight shading
            // differences count once: red 0x21 and 0x2E both become 2.
            colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    }
    // A 720 x 1280 frame gives 45 x 80 = 3600 samples and needs at least 41 distinct keys; an
    // empty frame gives none and fails.
    return colours.size() > 40;
}

gfx::TexturePtr renderGalleryOffscreen(int frames) {
    HeadlessSettings settings;
    settings.m_Screen = {kGALLERY_WIDTH, kGALLERY_HEIGHT};
    App app(std::make_unique<HeadlessPlatform>(settings));
    ui::UiSystem ui(app);
    buildGallery(kGALLERY_WIDTH, kGALLERY_HEIGHT);
    for (int i = 0; i < frames; ++i) {
        app.step();
    }
    auto renderer = gfx::OffscreenRenderer::create(kGALLERY_WIDTH, kGALLERY_HEIGHT);
    if (!renderer) {
        return nullptr;
    }
    gfx::DrawList list;
    ui.buildDrawList(list);
    if (!renderer->render(list)) {
        return nullptr;
    }
    auto frame = renderer->capture();
    app.scene().destroyAll();
    return frame;
}

int runGalleryWindow(const WindowRunOptions& options) {
    sdl::SdlSettings settings;
    settings.m_Title = "Engine gallery";
    settings.m_Hidden = options.m_Hidden;
    auto platform = sdl::SdlPlatform::create(settings);
    if (!platform) {
        logError("gallery: no window (is there a display? use --offscreen FILE.png without one)");
        return 1;
    }
    auto windowRenderer = gfx::WindowRenderer::create(platform->window());
    if (!windowRenderer) {
        return 1;
    }
    windowRenderer->setKeepFrames(options.m_CheckFrame);
    // Read here because the move into App leaves platform null.
    ScreenSize screen = platform->screenSize();
    App app(std::move(platform));
    ui::UiSystem ui(app);
    buildGallery(screen.m_Width, screen.m_Height);
    auto frameRenderer = std::make_unique<WindowFrameRenderer>(ui, std::move(windowRenderer));
    // App takes ownership of the renderer, so this plain pointer keeps access to its frame count
    // and target for the check below.
    WindowFrameRenderer* drawing = frameRenderer.get();
    app.setRenderer(std::move(frameRenderer));
    for (int frame = 0; options.m_MaxFrames == 0 || frame < options.m_MaxFrames; ++frame) {
        if (!app.step()) {
            break;
        }
    }
    int code = 0;
    if (options.m_CheckFrame) {
        auto last = drawing->target().capture();
        bool ok = drawing->frames() > 0 && last && looksLikeGallery(*last);
        logInfo(std::string("gallery: window check ") + (ok ? "passed" : "failed") + " after " +
                std::to_string(drawing->frames()) + " frames");
        code = ok ? 0 : 1;
    }
    app.scene().destroyAll();
    return code;
}

}  // namespace engine::gallery
