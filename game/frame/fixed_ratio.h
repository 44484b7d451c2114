/*
 * Offers four ways to turn the two screen ratios into x and y factors, chosen by a field that is
 * read when the component applies itself.
 */
#pragma once
// Scales its transform once by the screen ratio, then removes itself.
#include "engine/core/enum_names.h"
#include "engine/core/routine.h"
#include "game/frame/s_object.h"

class FixedRatio : public SObject {
    ENGINE_COMPONENT(FixedRatio, SObject)
public:
    enum class kTYPE { FitToRatio = 0, FitToPortrait = 1, FitToHorizontal = 2, FitToTablet = 3 };
    STORY_ENUM_NAMES_IN_CLASS(kTYPE, FitToRatio, FitToPortrait, FitToHorizontal, FitToTablet)

    float kSTART_DELAY = 0.0f;
    kTYPE m_Type = kTYPE::FitToRatio;

    // Replaces the inherited disposal with a no-op.
    void DisposeObject() override {}

protected:
    void onCreate() override;

private:
    void Apply();
    engine::Routine DelayedApply();
};
