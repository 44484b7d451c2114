#pragma once
// Renders into an RGBA software surface without any display (no video subsystem needed) and writes PNG
// screenshots of it.
#include <memory>
#include <string>

#include "engine/gfx/renderer.h"

namespace engine::gfx {

class OffscreenRenderer final : public Renderer {
public:
    // nullptr and a log line when the surface cannot be made.
    static std::unique_ptr<OffscreenRenderer> create(int width, int height);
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
