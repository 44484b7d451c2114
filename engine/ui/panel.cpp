/*
 * Maps a panel's clip region between its local space and the world through the panel's transform,
 * and keeps its alpha within 0 to 1.
 */
#include "engine/ui/panel.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine::ui {

void Panel::setAlpha(float alpha) {
    m_Alpha = std::clamp(alpha, 0.0f, 1.0f);
}

std::vector<Vec3> Panel::worldCorners() const {
    Rect r = clipRegion();
    const Transform& t = transform();
    return {t.transformPoint({r.left(), r.bottom(), 0}), t.transformPoint({r.left(), r.top(), 0}),
            t.transformPoint({r.right(), r.top(), 0}), t.transformPoint({r.right(), r.bottom(), 0})};
}

bool Panel::isVisible(Vec3 worldPoint) const {
    if (m_Clipping == Clipping::None)
        return true;
    // Testing in local space keeps the region axis-aligned even under a rotated panel; the point's
    // z is ignored.
    Vec3 local = transform().inverseTransformPoint(worldPoint);
    return clipRegion().contains({local.x, local.y});
}

}  // namespace engine::ui
