#pragma once
// Private to engine/gfx: draws a finished draw list through one SDL_Renderer.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/gfx/renderer.h"
#include "engine/gfx/sdl_geometry_blit.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine::gfx {

class SdlGeometry {
public:
    // With the software renderer's target surface, plain rectangles (axis-aligned, one tint, drawn one texel
    // to one pixel, or of a one-texel texture) are drawn straight into its pixels, with the coverage and
    // blending SDL gives them, and everything else through SDL.
    //
    // With `takesPixels` (a software renderer drawing into a window) the renderer's copy of a texture is its
    // only one: the texture drops its pixels after the upload unless it keeps them, and gets them back
    // before this renderer goes.
    explicit SdlGeometry(SDL_Renderer* renderer, SDL_Surface* softwareTarget = nullptr,
                         bool takesPixels = false);
    ~SdlGeometry();
    SdlGeometry(const SdlGeometry&) = delete;
    SdlGeometry& operator=(const SdlGeometry&) = delete;

    SDL_Renderer* renderer() const { return m_Renderer; }
    // Clears, draws every batch; the caller presents. Returns false when SDL reported an error.
    bool draw(DrawList& list, int outputWidth, int outputHeight, RenderStats& stats);
    // Reads the current target into a texture.
    TexturePtr readPixels(int width, int height) const;

    struct RectCopy;  // a quad drawn by the fast path

private:
    struct SdlTextureSlot;
    void* upload(const TexturePtr& texture, RenderStats& stats);
    // Hands the pixels of every texture whose only copy is here back to it.
    void returnPixels();
    bool drawBatch(SDL_Texture* sdlTexture, const Texture& texture, const int* indices, std::uint32_t count,
                   const SDL_Rect& clip);
    void drawOwnRect(const RectCopy& rect, const Texture& texture, const SDL_Rect& clip);
    // The whole output black, the viewport in the clear colour.
    void clearTo(const SDL_Rect& viewport, Color32 clear);
    // Writes the clear the own path keeps pending until the first drawing.
    void applyClear();
    // Draws the own path's queue (the clear first, when still pending): before SDL draws over it.
    void runOwn();
    // Has SDL draw what it has queued before pixels are written here.
    void flushSdl();

    SDL_Renderer* m_Renderer;
    // Expires when this renderer goes, so textures outliving it do not free into a dead renderer.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    SDL_Surface* m_Target;
    bool m_TakesPixels;
    // Textures whose pixels only this renderer holds.
    std::vector<std::weak_ptr<Texture>> m_Holding;
    bool m_SdlQueued = false;
    struct PendingClear {
        int m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;  // the viewport; black around it
        Color32 m_Color;
    };
    std::optional<PendingClear> m_PendingClear;
    blit::Queue m_Queue;
    std::vector<Vertex> m_Scratch;
    std::vector<int> m_Pending;
};

}  // namespace engine::gfx
