/*
 * Turns pointer callbacks into handler calls, position shifts and on/off state. Enabled toggles
 * sit in one list for the whole process, which setValue and activeInGroup search by group number.
 * A click on a toggle goes through setValue, which first switches off the rest of its group, then
 * stores the value, updates the check mark and runs the handlers.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine::ui {
namespace {

std::vector<Toggle*>& liveToggles() {
    static std::vector<Toggle*> toggles;
    return toggles;
}

}  // namespace

void Button::clearHandlers() {
    m_OnClick.clear();
    m_OnPress.clear();
}

// The loop runs over a copy, so handlers added or cleared by a handler take effect from the next
// click. The weak reference is checked before each call and ends the loop once the button is gone.
void Button::click() {
    Weak<Button> self(this);
    auto handlers = m_OnClick;  // a handler may rebind or destroy the button
    for (auto& h : handlers) {
        if (!self.get())
            return;
        if (h)
            h();
    }
}

void Button::onPointerPress(bool pressed, const PointerEvent&) {
    // Stored before the handlers run, so pressed() already gives them the new state.
    m_Pressed = pressed;
    Weak<Button> self(this);
    auto handlers = m_OnPress;
    for (auto& h : handlers) {
        if (!self.get())
            return;
        if (h)
            h(pressed);
    }
}

void Button::onPointerClick(const PointerEvent&) {
    click();
}

// m_Applied lets a repeated press or release pass without moving the object twice. With the
// default offset, (10, 20) goes to (12, 18) on press and back on release.
void PressedOffset::onPointerPress(bool pressed, const PointerEvent&) {
    if (pressed == m_Applied)
        return;
    Vec3 p = transform().localPosition();
    float sign = pressed ? 1.0f : -1.0f;
    transform().setLocalPosition({p.x + sign * m_Offset.x, p.y + sign * m_Offset.y, p.z});
    m_Applied = pressed;
}

void PressedOffset::onDisable() {
    // Takes the shift back if the object is disabled while held; does nothing when no shift is
    // applied.
    onPointerPress(false, {});
}

void Toggle::onEnable() {
    auto& all = liveToggles();
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.push_back(this);
    if (m_Checkmark)
        m_Checkmark->setActive(m_Value);
}

void Toggle::onDisable() {
    std::erase(liveToggles(), this);
}
void Toggle::onDestroy() {
    // Erasing an absent entry does nothing, so it does not matter whether onDisable ran before.
    std::erase(liveToggles(), this);
}

Toggle* Toggle::activeInGroup(int group) {
    for (Toggle* t : liveToggles()) {
        if (t->m_Group == group && t->m_Value)
            return t;
    }
    return nullptr;
}

void Toggle::setCheckmark(GameObject* object) {
    m_Checkmark = object;
    if (m_Checkmark)
        m_Checkmark->setActive(m_Value);
}

void Toggle::setValue(bool value, bool notify) {
    // The nested calls pass false and so skip this block, which keeps the recursion one level
    // deep. The others' handlers run before this toggle's own.
    if (value && m_Group > 0) {
        auto others = liveToggles();
        for (Toggle* t : others) {
            if (t != this && t->m_Group == m_Group && t->m_Value)
                t->setValue(false, notify);
        }
    }
    if (value == m_Value)
        return;
    m_Value = value;
    if (m_Checkmark)
        m_Checkmark->setActive(value);
    if (!notify)
        return;
    Weak<Toggle> self(this);
    auto handlers = m_OnChange;
    for (auto& h : handlers) {
        if (!self.get())
            return;
        if (h)
            h(value);
    }
}

void Toggle::onPointerClick(const PointerEvent&) {
    // In a group a tap on the toggle that is on keeps it on.
    if (m_Group > 0 && m_Value)
        return;
    setValue(!m_Value);
}

}  // namespace engine::ui
