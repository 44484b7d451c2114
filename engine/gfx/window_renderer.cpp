#include "engine/gfx/window_renderer.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/gfx/sdl_geometry.h"

namespace engine::gfx {

struct WindowRenderer::Impl {
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<SdlGeometry> m_Geometry;
    bool m_KeepFrames = false;
    TexturePtr m_LastFrame;

    ~Impl() {
        m_Geometry.reset();
        if (m_Renderer) {
            SDL_DestroyRenderer(m_Renderer);
        }
    }
};

WindowRenderer::WindowRenderer(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
WindowRenderer::~WindowRenderer() = default;

std::unique_ptr<WindowRenderer> WindowRenderer::create(SDL_Window* window, bool vsync) {
    if (!window) {
        logError("window renderer: no window");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->m_Renderer = SDL_CreateRenderer(window, -1, flags);
    if (!impl->m_Renderer) {
        logWarning(std::string("window renderer: no accelerated renderer (") + SDL_GetError() +
                   "), using software");
        impl->m_Renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->m_Renderer) {
        logError(std::string("window renderer: cannot create: ") + SDL_GetError());
        return nullptr;
    }
    impl->m_Geometry = std::make_unique<SdlGeometry>(impl->m_Renderer);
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
    bool ok = m_Impl->m_Geometry->draw(list, width(), height(), m_Stats);
    if (m_Impl->m_KeepFrames) {
        m_Impl->m_LastFrame = m_Impl->m_Geometry->readPixels(width(), height());
    }
    SDL_RenderPresent(m_Impl->m_Renderer);
    return ok;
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
