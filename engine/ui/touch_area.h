#pragma once
// A box touch area: the region of its object that takes presses. Hit tests pick the topmost enabled area
// in draw order (camera, panel depth, widget depth, then tree order).
#include "engine/core/component.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

class Widget;

class TouchArea : public Component {
    ENGINE_COMPONENT_NAMED(TouchArea, Component, "engine::ui::TouchArea")
public:
    Vec2 center() const { return m_Center; }
    Vec2 size() const { return m_Size; }
    void setBox(Vec2 center, Vec2 size) {
        m_Center = center;
        m_Size = size;
    }
    Rect box() const { return Rect::fromCenter(m_Center, m_Size); }

    // Fits the box to the widget on this object, or to the bounds of every widget below it.
    void fitToWidgets();

private:
    Vec2 m_Center;
    Vec2 m_Size{100.0f, 100.0f};
};

// Bounds of every enabled widget of an object's subtree in the object's local space; empty without any.
Rect relativeWidgetBounds(const GameObject& object, bool includeInactive = false);

}  // namespace engine::ui
