/*
 * Turns elapsed seconds into progress from 0 to 1 and bends it with an easing curve. advance adds
 * time and marks the end of a Once pass, while progress only derives a value from the stored time.
 */
#include "engine/ui/tween_clock.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseIn:
            return t * t;
        case Ease::EaseOut:
            // Fast at first: 0.5 gives 0.75, where EaseIn gives 0.25.
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

void TweenClock::reset() {
    m_Elapsed = 0.0f;
    m_Finished = false;
}

float TweenClock::advance(float dt) {
    // Negative steps count as 0, and a finished clock stands still until reset.
    if (!m_Finished)
        m_Elapsed += std::max(0.0f, dt);
    if (m_Style == TweenStyle::Once && m_Elapsed - m_Delay >= m_Duration)
        m_Finished = true;
    return progress();
}

float TweenClock::progress() const {
    float t = m_Elapsed - m_Delay;
    if (t <= 0.0f)
        return 0.0f;
    if (m_Duration <= 0.0f)
        return 1.0f;
    float passes = t / m_Duration;
    switch (m_Style) {
        case TweenStyle::Once:
            return std::min(passes, 1.0f);
        case TweenStyle::Loop:
            return passes - std::floor(passes);
        case TweenStyle::PingPong: {
            float whole = std::floor(passes);
            float part = passes - whole;
            // Odd passes run backwards: duration 2 and time 2.5 give 1.25 passes, so 0.75, where
            // Loop gives 0.25.
            return (static_cast<long long>(whole) % 2 == 0) ? part : 1.0f - part;
        }
    }
    return 0.0f;
}

}  // namespace engine::ui
