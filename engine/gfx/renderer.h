#pragma once
// A render target draws a finished draw list. All targets share the same layout (ViewMapping); the window
// and offscreen targets draw with SDL_RenderGeometry, one call per batch; the null target draws nothing.
#include <memory>
#include <string>

#include "engine/gfx/draw_list.h"

namespace engine::gfx {

enum class RenderTarget { None, Offscreen, Window };

struct RenderStats {
    std::size_t m_Batches = 0;
    std::size_t m_Triangles = 0;
    std::size_t m_Uploads = 0;  // textures uploaded or re-uploaded this frame
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual RenderTarget target() const = 0;
    // Output size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Draws `list` (finishing it first when needed); false when the target failed.
    virtual bool render(DrawList& list) = 0;
    const RenderStats& lastStats() const { return m_Stats; }

protected:
    RenderStats m_Stats;
};

// Draws nothing; keeps an output size so layout and hit tests have the same numbers as a real target.
class NullRenderer final : public Renderer {
public:
    NullRenderer(int width = 720, int height = 1280) : m_Width(width), m_Height(height) {}
    RenderTarget target() const override { return RenderTarget::None; }
    int width() const override { return m_Width; }
    int height() const override { return m_Height; }
    bool render(DrawList& list) override;

private:
    int m_Width, m_Height;
};

}  // namespace engine::gfx
