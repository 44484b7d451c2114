/*
 * Keeps the settings of a fade together with its running state, which ResetToPlay sets back
 * without touching the settings. With no widget the clock still runs but nothing is drawn
 * differently.
 */
#pragma once
// Fades one widget from From to To: once, looping, or back and forth.
#include "engine/core/enum_names.h"
#include "game/frame/s_object.h"

namespace engine::ui {
class Widget;
}

class UITweenAlpha : public SObject {
    ENGINE_COMPONENT(UITweenAlpha, SObject)
public:
    enum class kTYPE { Once = 0, Loop = 1, PingPong = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kTYPE, Once, Loop, PingPong)

    float m_To = 1.0f;
    float m_From = 0.0f;
    kTYPE m_Type = kTYPE::Once;
    float m_During = 1.0f;
    float m_StartDelay = 0.0f;
    engine::ui::Widget* m_Widget = nullptr;
    // Seconds into the current phase: first the start delay, then each pass, from 0 again every
    // time.
    float m_PlayTime = 0.0f;
    // Read by PingPong alone; true on the way back from To to From.
    bool m_IsReverse = false;
    // True while the start delay is still running, and false once it is over.
    bool m_IsEndStartDelay = true;

    float From() const { return m_From; }
    void From(float value) { m_From = value; }
    float To() const { return m_To; }
    void To(float value) { m_To = value; }
    float During() const { return m_During; }
    void During(float value) { m_During = value; }
    float StartDelay() const { return m_StartDelay; }
    void StartDelay(float value) { m_StartDelay = value; }

    void ResetToPlay();
    // Only the reference is dropped; the widget itself is not destroyed.
    void DisposeObject() override { m_Widget = nullptr; }

protected:
    void update() override;

private:
    void Apply(float alpha);
};
