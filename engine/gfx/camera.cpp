/*
 * Computes one scale and a centred viewport in the constructor, then converts points both ways
 * around the viewport's centre, where the camera's position appears. toScreen and toVirtual are
 * inverses, so they must change together.
 */
#include "engine/gfx/camera.h"

#include <algorithm>

namespace engine::gfx {

ViewMapping::ViewMapping(int outputWidth, int outputHeight, float virtualWidth, float virtualHeight,
                         const Camera& camera)
    : m_Camera(camera) {
    float w = static_cast<float>(std::max(1, outputWidth));
    float h = static_cast<float>(std::max(1, outputHeight));
    virtualWidth = std::max(1.0f, virtualWidth);
    virtualHeight = std::max(1.0f, virtualHeight);
    // The smaller ratio keeps the whole area visible: 1080 x 2400 for 720 x 1280 gives min(1.5,
    // 1.875) = 1.5, leaving 240 pixels above and below.
    m_Scale = std::min(w / virtualWidth, h / virtualHeight);
    float vw = virtualWidth * m_Scale, vh = virtualHeight * m_Scale;
    m_Viewport = {(w - vw) / 2, (h - vh) / 2, vw, vh};
    // pixelsPerUnit() divides by this size; the caller's camera is not changed.
    if (m_Camera.m_OrthographicSize <= 0.0f) {
        m_Camera.m_OrthographicSize = 1e-4f;
    }
}

Point ViewMapping::toScreen(Point p) const {
    float k = pixelsPerUnit();
    return {m_Viewport.m_X + m_Viewport.m_Width / 2 + (p.m_X - m_Camera.m_X) * k,
            m_Viewport.m_Y + m_Viewport.m_Height / 2 - (p.m_Y - m_Camera.m_Y) * k};
}

Point ViewMapping::toVirtual(Point s) const {
    float k = pixelsPerUnit();
    return {(s.m_X - m_Viewport.m_X - m_Viewport.m_Width / 2) / k + m_Camera.m_X,
            (m_Viewport.m_Y + m_Viewport.m_Height / 2 - s.m_Y) / k + m_Camera.m_Y};
}

}  // namespace engine::gfx
