/*
 * Moves a position, scale or alpha from a start to an end value over time. A static begin finds or
 * adds the tween, takes the present value as the start and plays it. toolkitStep then gets
 * progress from the clock, eases it and passes it to the subclass's applyProgress. When a Once
 * pass ends, the tween is disabled and its handlers run.
 */
#include "engine/ui/tween.h"

#include "engine/core/game_object.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget.h"

namespace engine::ui {
namespace {

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// A reused tween gets no delay and the Once style again, but keeps its ease and its finished
// handlers.
template <class T>
T* reuse(GameObject& object, float duration) {
    T* tween = object.getComponent<T>();
    if (!tween)
        tween = object.addComponent<T>();
    tween->setTiming(duration);
    return tween;
}

}  // namespace

void Tween::setTiming(float duration, float delay, TweenStyle style) {
    m_Clock = TweenClock(duration, delay, style);
}

void Tween::play() {
    m_Clock.reset();
    if (!enabled()) {
        setEnabled(true);
    } else if (UiSystem* ui = UiSystem::current(); ui && isActiveAndEnabled()) {
        // An enabled tween registers here directly; addStepped ignores it if it is already listed.
        ui->addStepped(this);
    }
}

void Tween::finish() {
    applyProgress(applyEase(m_Ease, 1.0f));
}

void Tween::toolkitStep(float dt) {
    float t = m_Clock.advance(dt);
    // During the delay the target is left untouched, so other code can still set its value.
    if (m_Clock.delaying())
        return;
    applyProgress(applyEase(m_Ease, t));
    if (!m_Clock.finished())
        return;
    // Disabled before the handlers run, so a handler that calls play() leaves the tween running.
    setEnabled(false);
    Weak<Tween> self(this);
    // A copy, so handlers may add or clear handlers during the loop.
    auto handlers = m_OnFinished;
    for (auto& h : handlers) {
        // A handler may destroy this tween, in which case the remaining ones are skipped.
        if (!self.get())
            return;
        if (h)
            h();
    }
}

TweenPosition* TweenPosition::begin(GameObject& object, float duration, Vec3 to) {
    auto* tween = reuse<TweenPosition>(object, duration);
    // Starting from the present position lets a tween restarted halfway go on without a jump.
    tween->m_From = object.transform().localPosition();
    tween->m_To = to;
    tween->play();
    return tween;
}

void TweenPosition::applyProgress(float t) {
    transform().setLocalPosition(lerp(m_From, m_To, t));
}

TweenScale* TweenScale::begin(GameObject& object, float duration, Vec3 to) {
    auto* tween = reuse<TweenScale>(object, duration);
    tween->m_From = object.transform().localScale();
    tween->m_To = to;
    tween->play();
    return tween;
}

void TweenScale::applyProgress(float t) {
    transform().setLocalScale(lerp(m_From, m_To, t));
}

// Looks at the widget before the panel, as applyProgress does, so the start value comes from what
// will be faded. With neither it is 1.
float TweenAlpha::currentAlpha(const GameObject& object) {
    if (const Widget* w = object.getComponent<Widget>())
        return w->alpha();
    if (const Panel* p = object.getComponent<Panel>())
        return p->alpha();
    return 1.0f;
}

TweenAlpha* TweenAlpha::begin(GameObject& object, float duration, float to) {
    auto* tween = reuse<TweenAlpha>(object, duration);
    tween->m_From = currentAlpha(object);
    tween->m_To = to;
    tween->play();
    return tween;
}

void TweenAlpha::applyProgress(float t) {
    float a = m_From + (m_To - m_From) * t;
    if (Widget* w = gameObject().getComponent<Widget>()) {
        w->setAlpha(a);
    } else if (Panel* p = gameObject().getComponent<Panel>()) {
        p->setAlpha(a);
    }
}

}  // namespace engine::ui
