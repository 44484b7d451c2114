/*
 * Holds one content offset and moves it directly under a drag, by a spring towards a target, or by
 * decaying momentum with a pull back inside the bounds. While a drag is on, step does nothing;
 * while a spring target is set, momentum is skipped. Start, end, overshoot and drag amount are
 * worked out from the two rectangles on each call, so new bounds take effect at once, and
 * setBounds has to come before calls that depend on them.
 */
#include "engine/ui/scroll_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/scroll_math.h"

namespace engine::ui {

void ScrollMotion::setBounds(const Rect& contentAtRest, const Rect& view) {
    m_Content = contentAtRest;
    m_View = view;
}

Vec2 ScrollMotion::mask(Vec2 v) const {
    return {m_Settings.m_Horizontal ? v.x : 0.0f, m_Settings.m_Vertical ? v.y : 0.0f};
}

// y grows upwards, so the vertical start is the maximum edge, hence the true. The mask makes a
// disabled axis report no overshoot, so it is not pulled back either.
Vec2 ScrollMotion::overshootAt(Vec2 o) const {
    float x =
        overshoot(m_Content.left() + o.x, m_Content.right() + o.x, m_View.left(), m_View.right(), false);
    float y = overshoot(m_Content.bottom() + o.y, m_Content.top() + o.y, m_View.bottom(), m_View.top(), true);
    return mask({x, y});
}

Vec2 ScrollMotion::startOffset() const {
    return {m_View.left() - m_Content.left(), m_View.top() - m_Content.top()};
}

// Scrolling on moves content left and up, hence the opposite signs. Content 500 wide in a view of
// 300 ends at start.x - 200; content that fits has its end equal to its start.
Vec2 ScrollMotion::endOffset() const {
    Vec2 start = startOffset();
    return {start.x - std::max(0.0f, m_Content.width - m_View.width),
            start.y + std::max(0.0f, m_Content.height - m_View.height)};
}

void ScrollMotion::beginDrag() {
    m_Dragging = true;
    m_SpringTarget.reset();
    m_Velocity = {};
}

void ScrollMotion::drag(Vec2 delta, float dt) {
    if (!m_Dragging)
        beginDrag();
    delta = mask(delta);
    // Past the bounds the content follows the finger at half speed, so the edge is felt.
    if (m_Settings.m_RestrictWithinBounds) {
        // Tested at the place the full delta would reach, so the move that crosses the edge is
        // already halved as a whole.
        Vec2 over = overshootAt(m_Offset + delta);
        if (over.x != 0.0f)
            delta.x *= 0.5f;
        if (over.y != 0.0f)
            delta.y *= 0.5f;
    }
    m_Offset = m_Offset + delta;
    // With no frame time the content still moves, but the velocity keeps its earlier value instead
    // of dividing by zero.
    if (dt > 0.0f) {
        Vec2 v = delta * (1.0f / dt);
        // A steady drag at 1000 units per second reads 500 after the first call and 750 after the
        // second.
        m_Velocity = m_Velocity * 0.5f + v * 0.5f;  // smoothed, so one jittery frame does not fling
    }
}

void ScrollMotion::endDrag() {
    m_Dragging = false;
    m_Velocity = m_Velocity * m_Settings.m_Momentum;
}

void ScrollMotion::springTo(Vec2 offset, float strength) {
    m_SpringTarget = offset;
    m_SpringStrength = strength;
    // Old momentum is dropped here, or it would resume once the spring ends.
    m_Velocity = {};
}

void ScrollMotion::reset() {
    // A disabled axis keeps its offset, which need not be zero.
    m_Offset = {m_Settings.m_Horizontal ? startOffset().x : m_Offset.x,
                m_Settings.m_Vertical ? startOffset().y : m_Offset.y};
    m_Velocity = {};
    m_SpringTarget.reset();
    m_Dragging = false;
}

void ScrollMotion::setDragAmount(float horizontal, float vertical) {
    Vec2 a = startOffset(), b = endOffset();
    horizontal = std::clamp(horizontal, 0.0f, 1.0f);
    vertical = std::clamp(vertical, 0.0f, 1.0f);
    if (m_Settings.m_Horizontal)
        m_Offset.x = a.x + (b.x - a.x) * horizontal;
    if (m_Settings.m_Vertical)
        m_Offset.y = a.y + (b.y - a.y) * vertical;
    m_Velocity = {};
    m_SpringTarget.reset();
}

Vec2 ScrollMotion::dragAmount() const {
    Vec2 a = startOffset(), b = endOffset();
    auto amount = [](float from, float to, float at) {
        // When the content fits, the range is empty and the amount is 0 rather than a division by
        // zero. The clamp makes content pulled past an end read as exactly 0 or 1.
        return std::fabs(to - from) < 1e-4f ? 0.0f : std::clamp((at - from) / (to - from), 0.0f, 1.0f);
    };
    return {amount(a.x, b.x, m_Offset.x), amount(a.y, b.y, m_Offset.y)};
}

void ScrollMotion::setOffset(Vec2 offset) {
    m_Offset = offset;
    m_Velocity = {};
}

bool ScrollMotion::moving() const {
    if (m_Dragging)
        return false;
    // Being out of bounds counts as motion even at zero velocity, so content left outside by a
    // drag or by new bounds still gets the steps that bring it back.
    Vec2 over = m_Settings.m_RestrictWithinBounds ? overshootAt(m_Offset) : Vec2{};
    return m_SpringTarget.has_value() || m_Velocity.x != 0.0f || m_Velocity.y != 0.0f || over.x != 0.0f ||
           over.y != 0.0f;
}

void ScrollMotion::step(float dt) {
    if (m_Dragging || dt <= 0.0f)
        return;
    if (m_SpringTarget) {
        m_Offset = {springStep(m_Offset.x, m_SpringTarget->x, m_SpringStrength, dt),
                    springStep(m_Offset.y, m_SpringTarget->y, m_SpringStrength, dt)};
        // The target is dropped only when both axes have arrived; springStep snaps each one, so
        // exact comparison works.
        if (m_Offset == *m_SpringTarget)
            m_SpringTarget.reset();
        return;
    }
    m_Velocity = {dampen(m_Velocity.x, m_Settings.m_DampenPerSecond, dt),
                  dampen(m_Velocity.y, m_Settings.m_DampenPerSecond, dt)};
    m_Offset = m_Offset + mask(m_Velocity) * dt;
    if (!m_Settings.m_RestrictWithinBounds)
        return;
    Vec2 over = overshootAt(m_Offset);
    // Offset plus overshoot is the nearest offset inside the bounds: at -220 with an overshoot of
    // 20 the spring aims at -200. Zeroing the velocity first keeps momentum from pushing against
    // the pull on later steps.
    if (over.x != 0.0f) {
        m_Velocity.x = 0.0f;
        m_Offset.x = springStep(m_Offset.x, m_Offset.x + over.x, m_Settings.m_BoundsStrength, dt);
    }
    if (over.y != 0.0f) {
        m_Velocity.y = 0.0f;
        m_Offset.y = springStep(m_Offset.y, m_Offset.y + over.y, m_Settings.m_BoundsStrength, dt);
    }
}

}  // namespace engine::ui
