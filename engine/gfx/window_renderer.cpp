#include "engine/gfx/window_renderer.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/gfx/frame_signature.h"
#include "engine/gfx/sdl_geometry.h"

namespace engine::gfx {

struct WindowRenderer::Impl {
    SDL_Renderer* m_Renderer = nullptr;
    Uint32 m_WindowId = 0;
    std::unique_ptr<SdlGeometry> m_Geometry;
    bool m_KeepFrames = false;
    TexturePtr m_LastFrame;
    FrameSignature m_Shown;
    bool m_Presented = false;

    // The window system may drop what a window shows (uncovered, restored, resized): draw it again then.
    static int watch(void* self, SDL_Event* event) {
        auto* impl = static_cast<Impl*>(self);
        if (event->type == SDL_WINDOWEVENT && event->window.windowID == impl->m_WindowId &&
            (event->window.event == SDL_WINDOWEVENT_EXPOSED ||
             event->window.event == SDL_WINDOWEVENT_RESTORED ||
             event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
             event->window.event == SDL_WINDOWEVENT_SHOWN))
            impl->m_Shown.reset();
        return 0;
    }

    ~Impl() {
        SDL_DelEventWatch(&Impl::watch, this);
        m_Geometry.reset();
        if (m_Renderer) {
            SDL_DestroyRenderer(m_Renderer);
        }
    }
};

WindowRenderer::WindowRenderer(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
WindowRenderer::~WindowRenderer() = default;

std::unique_ptr<WindowRenderer> WindowRenderer::create(SDL_Window* window, bool vsync, Kind kind) {
    if (!window) {
        logError("window renderer: no window");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (kind == Kind::Accelerated) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        impl->m_Renderer = SDL_CreateRenderer(window, -1, flags);
    }
    if (!impl->m_Renderer && kind == Kind::Software) {
        // The window's surface in plain memory: without this SDL may back it with a GL texture, which loads
        // the GL driver the software renderer is chosen to avoid.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        impl->m_Renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    } else if (!impl->m_Renderer) {
        logWarning(std::string("window renderer: no accelerated renderer (") + SDL_GetError() +
                   "), using software");
        impl->m_Renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->m_Renderer) {
        logError(std::string("window renderer: cannot create: ") + SDL_GetError());
        return nullptr;
    }
    // The software renderer keeps its textures in plain memory it can hand back, so its copy is the only one;
    // an accelerated one may lose its textures with the device, so the pictures keep their pixels there.
    SDL_RendererInfo info{};
    const bool software =
        SDL_GetRendererInfo(impl->m_Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    impl->m_Geometry = std::make_unique<SdlGeometry>(impl->m_Renderer, nullptr, software);
    impl->m_WindowId = SDL_GetWindowID(window);
    SDL_AddEventWatch(&Impl::watch, impl.get());
    return std::unique_ptr<WindowRenderer>(new WindowRenderer(std::move(impl)));
}

int WindowRenderer::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_Impl->m_Renderer, &w, &h);
    return w;
}

int WindowRenderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_Impl->m_Renderer, &w, &h);
    return h;
}

bool WindowRenderer::render(DrawList& list) {
    if (!list.finished()) {
        list.finish();
    }
    const int w = width(), h = height();
    if (m_Impl->m_Shown.matches(list, w, h)) {
        m_Impl->m_Presented = false;
        m_Stats = {};
        return true;
    }
    bool ok = m_Impl->m_Geometry->draw(list, w, h, m_Stats);
    if (m_Impl->m_KeepFrames) {
        m_Impl->m_LastFrame = m_Impl->m_Geometry->readPixels(w, h);
    }
    SDL_RenderPresent(m_Impl->m_Renderer);
    m_Impl->m_Presented = true;
    if (ok) {
        m_Impl->m_Shown.capture(list, w, h);
    } else {
        m_Impl->m_Shown.reset();
    }
    return ok;
}

bool WindowRenderer::presentedLastFrame() const {
    return m_Impl->m_Presented;
}

void WindowRenderer::setKeepFrames(bool keep) {
    m_Impl->m_KeepFrames = keep;
    if (!keep) {
        m_Impl->m_LastFrame.reset();
    }
}

TexturePtr WindowRenderer::capture() const {
    return m_Impl->m_LastFrame;
}

}  // namespace engine::gfx
