#pragma once
// A draw group: its widgets draw in order of (panel depth, widget depth). Depth is global among the panels
// seen by one camera, so a panel nested in another still sorts by its own depth. A panel may clip its
// widgets to a region with soft edges; its alpha multiplies into every widget it draws.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

enum class Clipping : uint8_t { None, SoftClip };

class Panel : public Component {
    ENGINE_COMPONENT_NAMED(Panel, Component, "engine::ui::Panel")
public:
    int depth() const { return m_Depth; }
    void setDepth(int depth) { m_Depth = depth; }

    float alpha() const { return m_Alpha; }
    void setAlpha(float alpha);

    Clipping clipping() const { return m_Clipping; }
    void setClipping(Clipping clipping) { m_Clipping = clipping; }
    // The clip region in the panel's local space.
    Rect clipRegion() const { return Rect::fromCenter(m_ClipCenter, m_ClipSize); }
    Vec2 clipCenter() const { return m_ClipCenter; }
    Vec2 clipSize() const { return m_ClipSize; }
    void setClipRegion(Vec2 center, Vec2 size) {
        m_ClipCenter = center;
        m_ClipSize = size;
    }
    Vec2 clipSoftness() const { return m_Softness; }
    void setClipSoftness(Vec2 softness) { m_Softness = softness; }

    // Corners of the clip region (or, without clipping, of the whole screen area around the panel) in world
    // space: bottom-left, top-left, top-right, bottom-right.
    std::vector<Vec3> worldCorners() const;
    // Whether a world point lies inside the clip region (always true without clipping).
    bool isVisible(Vec3 worldPoint) const;

private:
    int m_Depth = 0;
    float m_Alpha = 1.0f;
    Clipping m_Clipping = Clipping::None;
    Vec2 m_ClipCenter;
    Vec2 m_ClipSize{720.0f, 1280.0f};
    Vec2 m_Softness;
};

}  // namespace engine::ui
