/*
 * Keeps one record of a lifted control: its parent, sibling index, local placement and which of
 * three components were on. Lift fills the record before it moves the control, and Release writes
 * it back. Both objects are held weakly, so either may be destroyed in between.
 */
#include "game/screens/tutorial/tutorial_target.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/tween.h"

namespace {

// Switches the component off and tells whether it was on (false when the object has none).
template <class T>
bool SwitchOff(engine::GameObject& object) {
    T* component = object.getComponent<T>();
    if (!component || !component->enabled())
        return false;
    component->setEnabled(false);
    return true;
}

template <class T>
void SwitchBackOn(engine::GameObject& object, bool wasOn) {
    if (T* component = object.getComponent<T>(); component && wasOn)
        component->setEnabled(true);
}

// Deactivated and activated again so that its widgets are rebuilt under their new panel.
void Redraw(engine::GameObject& object) {
    // An inactive control must not be switched on here, so it is left as it is.
    if (!object.activeSelf())
        return;
    object.setActive(false);
    object.setActive(true);
}

}  // namespace

void TutorialTarget::Lift(engine::GameObject& target, engine::GameObject& layer) {
    // There is only one record, so an earlier control has to go back before its values are
    // overwritten.
    Release();
    m_Object = &target;
    m_Parent = target.parent();
    m_SiblingIndex = target.siblingIndex();
    engine::Transform& transform = target.transform();
    m_LocalPosition = transform.localPosition();
    m_LocalRotation = transform.localRotation();
    m_LocalScale = transform.localScale();
    m_HadPressedOffset = SwitchOff<engine::ui::PressedOffset>(target);
    m_HadTween = SwitchOff<engine::ui::TweenPosition>(target);
    m_HadTouchArea = SwitchOff<engine::ui::TouchArea>(target);
    target.setParent(&layer, true);
    Redraw(target);
}

void TutorialTarget::Release() {
    engine::GameObject* target = m_Object.get();
    if (!target)
        return;
    engine::GameObject* parent = m_Parent.get();
    // The record is dropped first, so IsLifted is already false while the control is moved or
    // destroyed.
    m_Object.reset();
    m_Parent.reset();
    if (!parent) {
        // Its screen is gone: it would have gone with it.
        engine::logWarning("Tutorial: the place of " + target->name() + " is gone; the control is removed");
        engine::GameObject::destroy(target);
        return;
    }
    target->setParent(parent, false);
    // An index counts only under its own parent, so it is set after the move.
    target->setSiblingIndex(m_SiblingIndex);
    engine::Transform& transform = target->transform();
    transform.setLocalPosition(m_LocalPosition);
    transform.setLocalRotation(m_LocalRotation);
    transform.setLocalScale(m_LocalScale);
    Redraw(*target);
    // Last, so that the components start working only once the control is back in place; one that
    // was off before the lift stays off.
    SwitchBackOn<engine::ui::PressedOffset>(*target, m_HadPressedOffset);
    SwitchBackOn<engine::ui::TweenPosition>(*target, m_HadTween);
    SwitchBackOn<engine::ui::TouchArea>(*target, m_HadTouchArea);
}
