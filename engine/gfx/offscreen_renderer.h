#pragma once
// Renders into an RGBA software surface without any display (no video subsystem needed) and writes PNG
// screenshots of it. It draws plain rectangles straight from the textures' own pixels, so they keep them.
#include <memory>
#include <string>

#include "engine/gfx/renderer.h"

namespace engine::gfx {

class OffscreenRenderer final : public Renderer {
public:
    // How quads reach the surface: plain rectangles (axis-aligned, one tint, one texel to one pixel or a
    // solid colour) drawn straight into its pixels and the rest through SDL's software renderer, or
    // everything through SDL (the reference the first is held to).
    enum class Path { OwnRectangles, SdlOnly };

    // nullptr and a log line when the surface cannot be made.
    static std::unique_ptr<OffscreenRenderer> create(int width, int height, Path path = Path::OwnRectangles);
    ~OffscreenRenderer() override;

    RenderTarget target() const override { return RenderTarget::Offscreen; }
    int width() const override;
    int height() const override;
    bool render(DrawList& list) override;

    // The last rendered frame as a runtime texture (no name).
    TexturePtr capture() const;
    bool saveScreenshot(const std::string& path) const;

    struct Impl;

private:
    explicit OffscreenRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine::gfx
