#pragma once
// A horizontal slider 0..1 over its widget's width: pressing or dragging sets the value and runs the change
// handlers; setting the value by code runs none. The foreground (a filled sprite) shows the value, and a
// thumb (any child object) is moved along the slider's width to it, so a full or empty gauge still reads.
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/interactive.h"

namespace engine::ui {

class Sprite;
class Widget;

class Slider : public Interactive {
    ENGINE_COMPONENT_NAMED(Slider, Interactive, "engine::ui::Slider")
public:
    float value() const { return m_Value; }
    void setValue(float value);  // no handlers run
    void setForeground(Sprite* sprite);
    void setThumb(GameObject* thumb);
    void addOnChange(std::function<void(float)> handler) { m_OnChange.push_back(std::move(handler)); }

    bool wantsDrag() const override { return true; }
    void onPointerPress(bool pressed, const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

private:
    void setFromPointer(Vec2 virtualPoint);
    void show();
    const Widget* extent() const;

    float m_Value = 0.0f;
    Weak<Sprite> m_Foreground;
    Weak<GameObject> m_Thumb;
    std::vector<std::function<void(float)>> m_OnChange;
};

}  // namespace engine::ui
