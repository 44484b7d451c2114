#pragma once
// Private to engine/gfx: draws a finished draw list through one SDL_Renderer.
#include <memory>
#include <vector>

#include "engine/gfx/renderer.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine::gfx {

class SdlGeometry {
public:
    explicit SdlGeometry(SDL_Renderer* renderer);
    ~SdlGeometry();
    SdlGeometry(const SdlGeometry&) = delete;
    SdlGeometry& operator=(const SdlGeometry&) = delete;

    SDL_Renderer* renderer() const { return m_Renderer; }
    // Clears, draws every batch; the caller presents. Returns false when SDL reported an error.
    bool draw(DrawList& list, int outputWidth, int outputHeight, RenderStats& stats);
    // Reads the current target into a texture.
    TexturePtr readPixels(int width, int height) const;

private:
    struct SdlTextureSlot;
    void* upload(const Texture& texture, RenderStats& stats);

    SDL_Renderer* m_Renderer;
    // Expires when this renderer goes, so textures outliving it do not free into a dead renderer.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    std::vector<Vertex> m_Scratch;
};

}  // namespace engine::gfx
