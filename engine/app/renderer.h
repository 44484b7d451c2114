#pragma once
// The frame loop's drawing step. engine/gfx implements it; without one, frames are not drawn.

namespace engine {

class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(Scene& scene) = 0;
    // False when the last render found the screen unchanged and presented nothing.
    virtual bool presentedLastFrame() const { return true; }
};

}  // namespace engine
