#pragma once
// Tweens of position, alpha and scale: from a start to an end value over a duration, after a delay, played
// once, looped or ping-ponged, with an easing curve and finished handlers (once only). Advanced by the
// toolkit step; a finished tween disables itself.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/toolkit_step.h"
#include "engine/ui/tween_clock.h"

namespace engine::ui {

class Tween : public Stepped {
    ENGINE_COMPONENT_NAMED(Tween, Stepped, "engine::ui::Tween")
public:
    void setTiming(float duration, float delay = 0.0f, TweenStyle style = TweenStyle::Once);
    void setEase(Ease ease) { m_Ease = ease; }
    float duration() const { return m_Clock.duration(); }
    void addOnFinished(std::function<void()> handler) { m_OnFinished.push_back(std::move(handler)); }
    void clearOnFinished() { m_OnFinished.clear(); }
    // Starts again from the beginning (and enables the component).
    void play();
    // Jumps to the end value.
    void finish();

    void toolkitStep(float dt) override;

protected:
    virtual void applyProgress(float t) = 0;

private:
    TweenClock m_Clock;
    Ease m_Ease = Ease::Linear;
    std::vector<std::function<void()>> m_OnFinished;
};

class TweenPosition : public Tween {
    ENGINE_COMPONENT_NAMED(TweenPosition, Tween, "engine::ui::TweenPosition")
public:
    Vec3 m_From, m_To;
    // Adds (or reuses) the tween on `object` and moves it from where it is to `to` in `duration` seconds.
    static TweenPosition* begin(GameObject& object, float duration, Vec3 to);

protected:
    void applyProgress(float t) override;
};

class TweenScale : public Tween {
    ENGINE_COMPONENT_NAMED(TweenScale, Tween, "engine::ui::TweenScale")
public:
    Vec3 m_From = Vec3::one(), m_To = Vec3::one();
    static TweenScale* begin(GameObject& object, float duration, Vec3 to);

protected:
    void applyProgress(float t) override;
};

// Fades the widget on its object, or the panel when there is no widget.
class TweenAlpha : public Tween {
    ENGINE_COMPONENT_NAMED(TweenAlpha, Tween, "engine::ui::TweenAlpha")
public:
    float m_From = 1.0f, m_To = 1.0f;
    static TweenAlpha* begin(GameObject& object, float duration, float to);
    static float currentAlpha(const GameObject& object);

protected:
    void applyProgress(float t) override;
};

}  // namespace engine::ui
