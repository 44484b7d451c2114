#pragma once
// Draws into an SDL2 window made by the SDL platform, the virtual area scaled to the window: with SDL's
// accelerated renderer (vsync), or with its software renderer on the window's surface (no GL context, so none
// of a GL driver's own memory; the platform paces the frames). The software renderer holds the only copy of a
// picture's pixels once it has drawn it (see `Texture::setKeepPixels`) and hands them back when it goes.
#include <memory>

#include "engine/gfx/renderer.h"

struct SDL_Window;

namespace engine::gfx {

class WindowRenderer final : public Renderer {
public:
    // nullptr and a log line when no renderer can be made for the window.
    enum class Kind { Accelerated, Software };
    static std::unique_ptr<WindowRenderer> create(SDL_Window* window, bool vsync = true,
                                                  Kind kind = Kind::Accelerated);
    ~WindowRenderer() override;

    RenderTarget target() const override { return RenderTarget::Window; }
    int width() const override;
    int height() const override;
    // Draws and presents, unless the list looks exactly like the frame on screen (then nothing is drawn).
    bool render(DrawList& list) override;
    // Whether the last render presented a new frame.
    bool presentedLastFrame() const;
    // When on, each render reads its frame back before presenting (slow; for screenshots and tests).
    void setKeepFrames(bool keep);
    // The frame the last render kept, or nullptr.
    TexturePtr capture() const;

    struct Impl;

private:
    explicit WindowRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine::gfx
