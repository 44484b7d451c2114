#pragma once
// Cameras and the mapping between virtual units and output pixels, the same for every render target and
// headless (hit tests use it without drawing).
#include "engine/gfx/geometry.h"

namespace engine::gfx {

struct Camera {
    // 1 shows the whole virtual height; 0.5 shows half of it (twice as large).
    float m_OrthographicSize = 1.0f;
    // Where the camera looks, in virtual units (tilt and shake move this).
    float m_X = 0.0f, m_Y = 0.0f;
};

// Fits the virtual area into an output of W x H pixels (centred, aspect kept) and applies one camera.
class ViewMapping {
public:
    ViewMapping(int outputWidth, int outputHeight, float virtualWidth, float virtualHeight,
                const Camera& camera);

    // Virtual units -> output pixels (y down, origin top-left), and back.
    Point toScreen(Point virtualPoint) const;
    Point toVirtual(Point screenPoint) const;
    // Output pixels covered by the virtual area (the rest is letterbox).
    Rect viewport() const { return m_Viewport; }
    // Output pixels per virtual unit at this camera's zoom.
    float pixelsPerUnit() const { return m_Scale / m_Camera.m_OrthographicSize; }

private:
    Camera m_Camera;
    float m_Scale = 1;
    Rect m_Viewport;  // in output pixels, m_Y from the top
};

}  // namespace engine::gfx
