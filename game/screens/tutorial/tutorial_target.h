#pragma once
// A control of another screen lifted into the tutorial's layer so that it draws above the dimmed layer, and
// put back exactly where it was: the same parent, the same sibling index, the same local (and so world)
// placement, with its pressed offset, position tween and own touch area switched on again only where they
// were on before.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class TutorialTarget {
public:
    TutorialTarget() = default;
    TutorialTarget(const TutorialTarget&) = delete;
    TutorialTarget& operator=(const TutorialTarget&) = delete;
    ~TutorialTarget() { Release(); }

    // Lifts `target` under `layer`, keeping its world placement. A target already lifted is put back first.
    void Lift(engine::GameObject& target, engine::GameObject& layer);
    // Puts the lifted control back; nothing when none is lifted (or it is gone).
    void Release();

    engine::GameObject* Object() const { return m_Object.get(); }
    engine::GameObject* ParentTransform() const { return m_Parent.get(); }
    // The place under its parent it goes back to.
    int SiblingIndex() const { return m_SiblingIndex; }
    bool IsLifted() const { return m_Object.get() != nullptr; }

private:
    engine::Weak<engine::GameObject> m_Object;
    engine::Weak<engine::GameObject> m_Parent;
    int m_SiblingIndex = 0;
    engine::Vec3 m_LocalPosition;
    engine::Quat m_LocalRotation;
    engine::Vec3 m_LocalScale;
    bool m_HadPressedOffset = false;
    bool m_HadTween = false;
    bool m_HadTouchArea = false;
};
