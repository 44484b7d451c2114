/*
 * Lets an object be shifted at creation, after a delay or on request, with the chosen edge
 * deciding the sign and size of the shift.
 */
#pragma once
// Moves its transform once by the screen's fix offset, then removes itself.
#include "engine/core/enum_names.h"
#include "engine/core/routine.h"
#include "game/frame/s_object.h"

class FixedPosition : public SObject {
    ENGINE_COMPONENT(FixedPosition, SObject)
public:
    enum class kTYPE { None = 0, Top = 1, Bottom = 2, HalfTop = 3, HalfBottom = 4, Left = 5, Right = 6 };
    STORY_ENUM_NAMES_IN_CLASS(kTYPE, None, Top, Bottom, HalfTop, HalfBottom, Left, Right)

    float m_StartDelay = 0.0f;
    // When false, onCreate does nothing and the component waits for UpdatePosition.
    bool m_IsAutoStart = true;
    kTYPE m_Type = kTYPE::None;

    void UpdatePosition(kTYPE type);
    void DisposeObject() override {}

protected:
    void onCreate() override;

private:
    void Apply();
    engine::Routine DelayedApply();
};
