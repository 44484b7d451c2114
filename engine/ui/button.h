#pragma once
// Buttons and toggles. A button calls its click handlers when a press is released over it, and its press
// handlers with true/false as the press starts and ends. A pressed offset moves the object while pressed.
// A toggle flips on click; toggles of one group (group > 0) keep exactly one of them on.
#include <functional>
#include <vector>

#include "engine/ui/interactive.h"

namespace engine::ui {

class Button : public Interactive {
    ENGINE_COMPONENT_NAMED(Button, Interactive, "engine::ui::Button")
public:
    void addOnClick(std::function<void()> handler) { m_OnClick.push_back(std::move(handler)); }
    void addOnPress(std::function<void(bool)> handler) { m_OnPress.push_back(std::move(handler)); }
    void clearHandlers();
    bool pressed() const { return m_Pressed; }
    // Calls the click handlers as a tap would.
    void click();

    void onPointerPress(bool pressed, const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;

private:
    std::vector<std::function<void()>> m_OnClick;
    std::vector<std::function<void(bool)>> m_OnPress;
    bool m_Pressed = false;
};

class PressedOffset : public Interactive {
    ENGINE_COMPONENT_NAMED(PressedOffset, Interactive, "engine::ui::PressedOffset")
public:
    Vec2 offset() const { return m_Offset; }
    void setOffset(Vec2 offset) { m_Offset = offset; }
    void onPointerPress(bool pressed, const PointerEvent& event) override;

protected:
    void onDisable() override;

private:
    Vec2 m_Offset{2.0f, -2.0f};
    bool m_Applied = false;
};

class Toggle : public Interactive {
    ENGINE_COMPONENT_NAMED(Toggle, Interactive, "engine::ui::Toggle")
public:
    bool value() const { return m_Value; }
    // Sets the state; with notify the change handlers run. Turning on a grouped toggle turns the others off.
    void setValue(bool value, bool notify = true);
    int group() const { return m_Group; }
    void setGroup(int group) { m_Group = group; }
    void addOnChange(std::function<void(bool)> handler) { m_OnChange.push_back(std::move(handler)); }
    // The object shown while the toggle is on (a check mark), optional.
    void setCheckmark(GameObject* object);

    // The first toggle of a group that is on, among the live ones.
    static Toggle* activeInGroup(int group);

    void onPointerClick(const PointerEvent& event) override;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool m_Value = false;
    int m_Group = 0;
    GameObject* m_Checkmark = nullptr;
    std::vector<std::function<void(bool)>> m_OnChange;
};

}  // namespace engine::ui
