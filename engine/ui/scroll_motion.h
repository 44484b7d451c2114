#pragma once
// The motion of a scroll view's content: dragging, momentum after release, the spring back inside the
// bounds, springing to a target, reset and drag amount. Positions are the content's offset from its rest
// place, in the scroll view's local units.
#include <optional>

#include "engine/ui/geometry.h"

namespace engine::ui {

struct ScrollSettings {
    bool m_Horizontal = false;
    bool m_Vertical = true;
    float m_Momentum = 1.0f;           // share of the release velocity that carries on
    float m_DampenPerSecond = 0.998f;  // share of the velocity lost per second after release
    float m_BoundsStrength = 13.0f;    // spring back inside the bounds
    bool m_RestrictWithinBounds = true;
};

class ScrollMotion {
public:
    explicit ScrollMotion(ScrollSettings settings = {}) : m_Settings(settings) {}

    // The content's extent at offset (0, 0) and the view, both in the scroll view's space.
    void setBounds(const Rect& contentAtRest, const Rect& view);

    void beginDrag();
    // Moves by a pointer delta (only along the enabled axes); dt is the frame time for the velocity.
    void drag(Vec2 delta, float dt);
    void endDrag();
    bool dragging() const { return m_Dragging; }

    // Moves towards `offset` with an exponential spring; a drag cancels it.
    void springTo(Vec2 offset, float strength);
    bool springing() const { return m_SpringTarget.has_value(); }

    // Jumps to the start (top for vertical, left for horizontal) and stops all motion.
    void reset();
    // 0 = start, 1 = end of the scrollable range along each enabled axis; stops all motion.
    void setDragAmount(float horizontal, float vertical);
    Vec2 dragAmount() const;

    void setOffset(Vec2 offset);
    Vec2 offset() const { return m_Offset; }
    Vec2 velocity() const { return m_Velocity; }
    // True while anything still moves (momentum, spring, out of bounds).
    bool moving() const;

    void step(float dt);

    ScrollSettings& settings() { return m_Settings; }

private:
    Vec2 startOffset() const;
    Vec2 endOffset() const;
    Vec2 overshootAt(Vec2 offset) const;
    Vec2 mask(Vec2 v) const;

    ScrollSettings m_Settings;
    Rect m_Content;
    Rect m_View;
    Vec2 m_Offset;
    Vec2 m_Velocity;
    std::optional<Vec2> m_SpringTarget;
    float m_SpringStrength = 8.0f;
    bool m_Dragging = false;
};

}  // namespace engine::ui
