#pragma once
// A scroll view: a clipping panel on its object and a content object below it that moves. Drags anywhere
// on the content (buttons included: a drag takes the press away from them) move it with momentum; it
// springs back inside its bounds, and can be reset, sprung to a place or set to a drag amount.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/interactive.h"
#include "engine/ui/scroll_motion.h"

namespace engine::ui {

class Panel;

class ScrollView : public Interactive {
    ENGINE_COMPONENT_NAMED(ScrollView, Interactive, "engine::ui::ScrollView")
public:
    // The moving object (a child); its local position at this call is its rest position.
    void setContent(GameObject* content);
    GameObject* content() const { return m_Content.get(); }
    ScrollSettings& settings() { return m_Motion.settings(); }

    // Back to the start (top or left) at once.
    void resetPosition();
    // 0..1 along each axis, at once.
    void setDragAmount(float horizontal, float vertical);
    Vec2 dragAmount();
    // Springs the content so that its offset from rest becomes `offset`.
    void springTo(Vec2 offset, float strength);
    Vec2 offset() const { return m_Motion.offset(); }
    bool moving() const { return m_Motion.moving(); }
    // Recomputes the content bounds (after items were added or moved).
    void updateBounds();

    bool wantsDrag() const override { return true; }
    bool dragCancelsPress() const override { return true; }
    void onDragStart(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onDragEnd(const PointerEvent& event) override;

    // Called by the toolkit every frame.
    void advance(float dt);

private:
    void apply();
    Vec2 toLocalDelta(Vec2 virtualDelta) const;

    Weak<GameObject> m_Content;
    Vec3 m_Rest;
    ScrollMotion m_Motion;
    float m_LastDragTime = 0.0f;
};

}  // namespace engine::ui
