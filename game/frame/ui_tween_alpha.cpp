/*
 * Advances the fade once per frame: the start delay runs first, then passes of m_During seconds
 * whose clamped progress sets the alpha.
 */
#include "game/frame/ui_tween_alpha.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/widget.h"

void UITweenAlpha::ResetToPlay() {
    m_PlayTime = 0.0f;
    m_IsReverse = false;
    m_IsEndStartDelay = true;
}

void UITweenAlpha::update() {
    m_PlayTime += engine::Time::deltaTime();
    if (m_IsEndStartDelay) {
        // Frames inside the delay leave the alpha untouched. The frame that passes it restarts the
        // clock at 0, so the fade begins exactly at its start value.
        if (m_PlayTime <= m_StartDelay)
            return;
        m_IsEndStartDelay = false;
        m_PlayTime = 0.0f;
    }
    // A duration of zero or less counts as a finished pass and avoids the division.
    float ratio = m_During > 0.0f ? m_PlayTime / m_During : 1.0f;
    float t = std::clamp(ratio, 0.0f, 1.0f);
    switch (m_Type) {
        case kTYPE::Once:
            Apply(m_From + t * (m_To - m_From));
            // A finished fade switches the component off; ResetToPlay does not switch it on again.
            if (m_PlayTime >= m_During)
                setEnabled(false);
            break;
        case kTYPE::Loop:
            Apply(m_From + t * (m_To - m_From));
            if (ratio >= 1.0f)
                m_PlayTime = 0.0f;
            break;
        case kTYPE::PingPong:
            // From 0 to 1 with t = 0.25, the way out gives 0.25 and the way back 0.75.
            Apply(m_IsReverse ? m_To + t * (m_From - m_To) : m_From + t * (m_To - m_From));
            if (ratio >= 1.0f) {
                m_PlayTime = 0.0f;
                m_IsReverse = !m_IsReverse;
            }
            break;
    }
}

void UITweenAlpha::Apply(float alpha) {
    if (m_Widget)
        m_Widget->setAlpha(alpha);
}
