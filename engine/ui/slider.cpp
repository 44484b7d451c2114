/*
 * Keeps one value in 0..1 and shows it through a foreground sprite and a thumb. Setting it by code
 * and by pointer both end in show, but only the pointer path runs the handlers. Pointer positions
 * come in the UI root's virtual space and are mapped back to the extent widget's local space
 * before they become a value.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/scene_walk.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace engine::ui {

void Slider::setValue(float value) {
    m_Value = std::clamp(value, 0.0f, 1.0f);
    show();
}

void Slider::setForeground(Sprite* sprite) {
    m_Foreground = sprite;
    show();
}

void Slider::setThumb(GameObject* thumb) {
    m_Thumb = thumb;
    show();
}

const Widget* Slider::extent() const {
    // The slider's extent: its own widget, else its foreground's.
    if (const Widget* own = gameObject().getComponent<Widget>())
        return own;
    return m_Foreground.get();
}

void Slider::show() {
    if (Sprite* s = m_Foreground.get())
        s->setFillAmount(m_Value);
    GameObject* thumb = m_Thumb.get();
    const Widget* along = extent();
    if (!thumb || !along)
        return;
    const Rect r = along->localRect();
    Vec3 at = thumb->transform().localPosition();
    // With a left edge of -100, a width of 200 and a value of 0.25 the thumb goes to x = -50; its
    // y and z stay as they were.
    at.x = r.left() + r.width * m_Value;
    thumb->transform().setLocalPosition(at);
}

void Slider::onPointerPress(bool pressed, const PointerEvent& event) {
    if (pressed)
        setFromPointer(event.m_Virtual);
}

void Slider::onDrag(const PointerEvent& event) {
    setFromPointer(event.m_Virtual);
}

void Slider::setFromPointer(Vec2 v) {
    const Widget* along = extent();
    if (!along)
        return;
    // The pointer in the extent's local space: walk up to the UI root's virtual space.
    gfx::Affine2D m;
    for (const GameObject* o = &along->gameObject(); o && !o->getComponent<UiRoot>(); o = o->parent()) {
        // Each parent's transform goes on the left, so it applies after the child's. The UI root's
        // own transform is left out, as its space is the one the pointer is given in.
        m = localAffine(*o) * m;
    }
    gfx::Point local = inverse(m).apply({v.x, v.y});
    Rect r = along->localRect();
    // A zero width keeps the current value, which then counts as unchanged and runs no handlers.
    float value = r.width > 0 ? std::clamp((local.m_X - r.left()) / r.width, 0.0f, 1.0f) : m_Value;
    if (value == m_Value)
        return;
    m_Value = value;
    show();
    // A handler may destroy this slider, so the weak reference is checked before each call, and
    // the loop runs over a copy that outlives the member list.
    Weak<Slider> self(this);
    auto handlers = m_OnChange;
    for (auto& h : handlers) {
        if (!self.get())
            return;
        if (h)
            h(m_Value);
    }
}

}  // namespace engine::ui
