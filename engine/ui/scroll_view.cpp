/*
 * Feeds pointer events and frame ticks to a ScrollMotion and writes the resulting offset to the
 * content's transform, relative to the rest position taken in setContent. Bounds are measured
 * again when a drag starts and before code moves, springs or queries the content, but not on later
 * drag events or in advance.
 */
#include "engine/ui/scroll_view.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/panel.h"
#include "engine/ui/touch_area.h"

namespace engine::ui {

void ScrollView::setContent(GameObject* content) {
    m_Content = content;
    if (content)
        m_Rest = content->transform().localPosition();
    // Zeroing the offset makes the new content start where it lies, without a jump.
    m_Motion.setOffset({});
    updateBounds();
}

void ScrollView::updateBounds() {
    GameObject* content = m_Content.get();
    if (!content)
        return;
    Rect bounds = relativeWidgetBounds(*content);
    // The rest position is added, not the current one, because ScrollMotion adds the offset
    // itself; using the current position would count the scroll twice.
    bounds.x += m_Rest.x;
    bounds.y += m_Rest.y;
    // Fallback of 720 by 1280 centred on the origin, used when there is neither a clipping panel
    // nor a touch area. A panel without clipping is passed over in favour of the touch area.
    Rect view{-360.0f, -640.0f, 720.0f, 1280.0f};
    if (const Panel* panel = gameObject().getComponent<Panel>();
        panel && panel->clipping() != Clipping::None) {
        view = panel->clipRegion();
    } else if (const TouchArea* area = gameObject().getComponent<TouchArea>()) {
        view = area->box();
    }
    m_Motion.setBounds(bounds, view);
}

void ScrollView::resetPosition() {
    updateBounds();
    m_Motion.reset();
    apply();
}

void ScrollView::setDragAmount(float horizontal, float vertical) {
    updateBounds();
    m_Motion.setDragAmount(horizontal, vertical);
    apply();
}

Vec2 ScrollView::dragAmount() {
    updateBounds();
    return m_Motion.dragAmount();
}

void ScrollView::springTo(Vec2 offset, float strength) {
    updateBounds();
    m_Motion.springTo(offset, strength);
}

Vec2 ScrollView::toLocalDelta(Vec2 d) const {
    // The view's own scale (usually 1) turns virtual deltas into local ones.
    Vec3 s = transform().localScale();
    // An axis scaled to zero gives no movement instead of a division by zero.
    return {s.x != 0 ? d.x / s.x : 0.0f, s.y != 0 ? d.y / s.y : 0.0f};
}

void ScrollView::onDragStart(const PointerEvent& event) {
    updateBounds();
    m_Motion.beginDrag();
    // The starting event has a delta of its own, which would be lost if only onDrag moved the
    // content.
    m_Motion.drag(toLocalDelta(event.m_Delta), Time::unscaledDeltaTime());
    apply();
}

void ScrollView::onDrag(const PointerEvent& event) {
    m_Motion.drag(toLocalDelta(event.m_Delta), Time::unscaledDeltaTime());
    apply();
}

void ScrollView::onDragEnd(const PointerEvent&) {
    m_Motion.endDrag();
}

void ScrollView::advance(float dt) {
    // moving() is false during a drag, when onDrag has already applied the offset, so the
    // transform is not written again here.
    if (!m_Motion.moving())
        return;
    m_Motion.step(dt);
    apply();
}

void ScrollView::apply() {
    if (GameObject* content = m_Content.get()) {
        Vec2 o = m_Motion.offset();
        content->transform().setLocalPosition({m_Rest.x + o.x, m_Rest.y + o.y, m_Rest.z});
    }
}

}  // namespace engine::ui
