#pragma once
// Time keeping shared by tweens and property animations: a start delay, then passes of a fixed duration
// played once, looped or ping-ponged, and an easing curve on top.
#include <cstdint>

namespace engine::ui {

enum class TweenStyle : uint8_t { Once, Loop, PingPong };
enum class Ease : uint8_t { Linear, EaseIn, EaseOut, EaseInOut };

float applyEase(Ease ease, float t);

class TweenClock {
public:
    TweenClock() = default;
    TweenClock(float duration, float delay, TweenStyle style)
        : m_Duration(duration), m_Delay(delay), m_Style(style) {}

    // Back to the start: the delay is pending again and the direction is forwards.
    void reset();
    // Advances by dt seconds; returns the eased-free progress 0..1 of the current pass (reversed on the way
    // back of a ping-pong).
    float advance(float dt);

    float progress() const;                       // as the last advance() returned it
    bool finished() const { return m_Finished; }  // Once: the pass has ended
    bool delaying() const { return m_Elapsed < m_Delay; }
    float duration() const { return m_Duration; }
    TweenStyle style() const { return m_Style; }

private:
    float m_Duration = 1.0f;
    float m_Delay = 0.0f;
    TweenStyle m_Style = TweenStyle::Once;
    float m_Elapsed = 0.0f;  // since reset, including the delay
    bool m_Finished = false;
};

}  // namespace engine::ui
