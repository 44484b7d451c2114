/*
 * Draws lists into an RGBA surface in memory and reads the result back as a texture or PNG. create
 * builds the surface, the renderer and the geometry in that order, each needing the one before.
 * render draws through the geometry, and capture and saveScreenshot read back what it left.
 */
#include "engine/gfx/offscreen_renderer.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/gfx/sdl_geometry.h"

namespace engine::gfx {

struct OffscreenRenderer::Impl {
    SDL_Surface* m_Surface = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<SdlGeometry> m_Geometry;

    // Releases in reverse order of creation, since the geometry uses the renderer and the renderer
    // draws into the surface. The null checks let a half-built Impl from a failed create be
    // destroyed too.
    ~Impl() {
        m_Geometry.reset();
        if (m_Renderer) {
            SDL_DestroyRenderer(m_Renderer);
        }
        if (m_Surface) {
            SDL_FreeSurface(m_Surface);
        }
    }
};

OffscreenRenderer::OffscreenRenderer(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
OffscreenRenderer::~OffscreenRenderer() = default;

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height, Path path) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        logError("offscreen renderer: invalid size " + std::to_string(width) + " x " +
                 std::to_string(height));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->m_Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl->m_Surface) {
        impl->m_Renderer = SDL_CreateSoftwareRenderer(impl->m_Surface);
    }
    // Covers both failures: without a surface the renderer was never created and is still null.
    if (!impl->m_Renderer) {
        logError(std::string("offscreen renderer: cannot create: ") + SDL_GetError());
        return nullptr;
    }
    impl->m_Geometry = std::make_unique<SdlGeometry>(impl->m_Renderer,
                                                     path == Path::OwnRectangles ? impl->m_Surface : nullptr);
    return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(std::move(impl)));
}

int OffscreenRenderer::width() const {
    return m_Impl->m_Surface->w;
}
int OffscreenRenderer::height() const {
    return m_Impl->m_Surface->h;
}

bool OffscreenRenderer::render(DrawList& list) {
    bool ok = m_Impl->m_Geometry->draw(list, width(), height(), m_Stats);
    // SDL may queue drawing commands; flushing carries them out, so the surface holds them on
    // return.
    SDL_RenderFlush(m_Impl->m_Renderer);
    return ok;
}

TexturePtr OffscreenRenderer::capture() const {
    return m_Impl->m_Geometry->readPixels(width(), height());
}

bool OffscreenRenderer::saveScreenshot(const std::string& path) const {
    auto frame = capture();
    return frame && frame->savePng(path);
}

}  // namespace engine::gfx
