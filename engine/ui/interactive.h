#pragma once
// Base of components that react to the pointer (buttons, toggles, sliders, scroll views, text inputs).
// The toolkit routes a press to the interactive components of the touched object; drags go to the nearest
// object (the touched one or an ancestor) with a component that wants them.
#include "engine/core/component.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

struct PointerEvent {
    Vec2 m_Virtual;  // pointer in virtual units of the touched object's camera
    Vec2 m_Delta;    // movement since the last event, virtual units
};

class Interactive : public Component {
    ENGINE_COMPONENT_NAMED(Interactive, Component, "engine::ui::Interactive")
public:
    virtual void onPointerPress(bool pressed, const PointerEvent& event) {}
    virtual void onPointerClick(const PointerEvent& event) {}
    // True for components that take drags (they then receive the drag callbacks).
    virtual bool wantsDrag() const { return false; }
    // A drag that starts on a child takes the press away from it (scroll views); one that starts on the
    // component itself keeps it (sliders).
    virtual bool dragCancelsPress() const { return false; }
    virtual void onDragStart(const PointerEvent& event) {}
    virtual void onDrag(const PointerEvent& event) {}
    virtual void onDragEnd(const PointerEvent& event) {}
};

}  // namespace engine::ui
