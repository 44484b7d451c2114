/*
 * Plays keyframed clips on an object and its children. Each toolkitStep advances the time of the
 * playing state, folds it into the clip according to the wrap mode, writes the sampled tracks to
 * their targets and then fires the events passed on the way. Properties are applied before events,
 * so handlers see the new pose. A handler may destroy the animator or start another clip, which is
 * why code that runs after an event checks a Weak reference before touching members.
 */
#include "engine/ui/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"

namespace engine::ui {
namespace {

// These properties hold a key's value until the next key, since a flag or a name has no halfway
// value.
bool steps(AnimatedProperty p) {
    return p == AnimatedProperty::Active || p == AnimatedProperty::WidgetEnabled ||
           p == AnimatedProperty::SpriteName;
}

// Index of the last key at or before t (0 when t is before the first).
size_t keyAt(const std::vector<Keyframe>& keys, float t) {
    // Needs keys sorted by time. With keys at 0, 0.5 and 1, t = 0.7 gives index 1; of keys with
    // equal times the last wins. An empty list also gives 0, so callers must check for that first.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].m_Time <= t)
        ++i;
    return i;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::frames(std::string name, std::vector<std::string> spriteNames,
                                                     float fps, AnimationWrap wrap, std::string path) {
    auto clip = std::make_shared<AnimationClip>();
    clip->m_Name = std::move(name);
    clip->m_Wrap = wrap;
    // Without a positive rate each frame lasts 0.1 seconds. Four names at 10 fps give keys at 0,
    // 0.1, 0.2 and 0.3 and a length of 0.4, so the last frame is shown as long as the others.
    float step = fps > 0 ? 1.0f / fps : 0.1f;
    clip->m_Length = step * static_cast<float>(spriteNames.size());
    AnimationTrack track;
    track.m_Path = std::move(path);
    track.m_Property = AnimatedProperty::SpriteName;
    for (size_t i = 0; i < spriteNames.size(); ++i) {
        track.m_Keys.push_back(Keyframe{step * static_cast<float>(i), 0.0f, std::move(spriteNames[i])});
    }
    clip->m_Tracks.push_back(std::move(track));
    return clip;
}

float sampleTrack(const AnimationTrack& track, float t) {
    const auto& keys = track.m_Keys;
    if (keys.empty())
        return 0.0f;
    size_t i = keyAt(keys, t);
    // Before the first key and after the last the nearest key's value holds; nothing is
    // extrapolated.
    if (steps(track.m_Property) || i + 1 >= keys.size() || t <= keys[i].m_Time)
        return keys[i].m_Value;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    float span = b.m_Time - a.m_Time;
    // From value 0 at time 0 to value 10 at time 2, t = 0.5 gives f = 0.25 and a result of 2.5.
    float f = span > 0 ? (t - a.m_Time) / span : 1.0f;
    return a.m_Value + (b.m_Value - a.m_Value) * f;
}

// The pointer refers into the track's own keys and is valid only while they are unchanged.
const std::string* sampleTrackText(const AnimationTrack& track, float t) {
    if (track.m_Keys.empty())
        return nullptr;
    return &track.m_Keys[keyAt(track.m_Keys, t)].m_Text;
}

void Animator::addClip(AnimationClipPtr clip, std::string name) {
    if (!clip)
        return;
    if (name.empty())
        name = clip->m_Name;
    if (hasClip(name))
        return;
    // Must run before `name` is moved into the state below. A default chosen earlier with
    // setDefaultClip is kept.
    if (m_Default.empty())
        m_Default = name;
    auto state = std::make_unique<AnimationState>();
    state->m_Name = std::move(name);
    state->m_Clip = std::move(clip);
    // Each state is allocated on its own, so pointers from state() and m_Playing stay valid when
    // the vector grows.
    m_States.push_back(std::move(state));
}

bool Animator::hasClip(std::string_view name) const {
    return std::any_of(m_States.begin(), m_States.end(), [&](const auto& s) { return s->m_Name == name; });
}

AnimationState* Animator::state(int index) {
    // Index 1 is m_States[0]; 0 and negative numbers give nullptr.
    if (index < 1 || index > static_cast<int>(m_States.size()))
        return nullptr;
    return m_States[static_cast<size_t>(index - 1)].get();
}

AnimationState* Animator::state(std::string_view name) {
    for (auto& s : m_States) {
        if (s->m_Name == name)
            return s.get();
    }
    return nullptr;
}

bool Animator::play(std::string_view name) {
    AnimationState* s = state(name);
    if (!s) {
        logWarning("ui: " + gameObject().name() + " has no animation '" + std::string(name) + "'");
        return false;
    }
    // The state is set up completely before events fire, because a handler for time 0 may itself
    // call play or stop.
    m_Playing = s;
    m_Paused = false;
    s->m_Time = 0.0f;
    apply(*s->m_Clip, 0.0f);
    fireBetween(*s->m_Clip, -1.0f, 0.0f);  // events at time 0
    return true;
}

// The state keeps its time and the object keeps the last applied values; nothing is reset.
void Animator::stop() {
    m_Playing = nullptr;
}

void Animator::onEnable() {
    Stepped::onEnable();
    if (m_PlayOnEnable && !m_Default.empty())
        play(m_Default);
}

// Fires no events and does not change which clip is playing.
void Animator::jumpToEnd(AnimationState& s) {
    s.m_Time = s.m_Clip->m_Length;
    apply(*s.m_Clip, s.m_Time);
}

void Animator::sample(AnimationState& s) {
    apply(*s.m_Clip, s.m_Time);
}

void Animator::addEventHandler(std::string name, std::function<void()> handler) {
    // Several handlers may share a name; the multimap keeps them in the order added, and fire runs
    // them all.
    m_Handlers.emplace(std::move(name), std::move(handler));
}

void Animator::toolkitStep(float dt) {
    AnimationState* s = m_Playing;
    if (!s || m_Paused)
        return;
    const AnimationClip& clip = *s->m_Clip;
    // The small minimum keeps fmod below from dividing by zero for a clip of no length.
    float length = std::max(clip.m_Length, 0.0001f);
    float from = s->m_Time;
    float to = from + dt * s->m_Speed;
    Weak<Animator> self(this);
    switch (clip.m_Wrap) {
        case AnimationWrap::Once:
        case AnimationWrap::ClampForever: {
            // Time stops at the end. ClampForever stays the playing state there and reapplies the
            // end pose each step, but the range from length to length is empty, so its events do
            // not fire again.
            float end = std::min(to, length);
            s->m_Time = end;
            apply(clip, end);
            fireBetween(clip, from, end);
            // A handler may have destroyed the animator or started a different clip; neither may
            // be touched here, hence the self test first and the comparison with s.
            if (self.get() && to >= length && clip.m_Wrap == AnimationWrap::Once && m_Playing == s)
                m_Playing = nullptr;
            return;
        }
        case AnimationWrap::Loop: {
            // With length 1, going from 0.9 by 0.2 gives 1.1 and wraps to 0.1. Events then fire in
            // two parts, after 0.9 up to 1 and from the start up to 0.1; the -1 lets events at
            // time 0 count on each new round.
            s->m_Time = std::fmod(to, length);
            apply(clip, s->m_Time);
            if (to < length) {
                fireBetween(clip, from, to);
            } else {
                fireBetween(clip, from, length);
                if (self.get())
                    fireBetween(clip, -1.0f, s->m_Time);
            }
            return;
        }
        case AnimationWrap::PingPong: {
            // The state's time runs over a full there-and-back cycle of twice the length. With
            // length 1, a time of 1.3 samples the clip at 0.7 on the way back. This branch fires
            // no events.
            s->m_Time = std::fmod(to, 2.0f * length);
            float t = s->m_Time <= length ? s->m_Time : 2.0f * length - s->m_Time;
            apply(clip, t);
            return;
        }
    }
}

void Animator::fireBetween(const AnimationClip& clip, float from, float to) {
    Weak<Animator> self(this);
    for (const AnimationEvent& e : clip.m_Events) {
        if (!self.get())
            return;
        // The start is excluded and the end included, so an event exactly on the border of two
        // steps fires once. Events fire in list order, not sorted by time.
        if (e.m_Time > from && e.m_Time <= to)
            fire(e.m_Name);
    }
}

void Animator::fire(const std::string& name) {
    Weak<Animator> self(this);
    bool handled = false;
    // Handlers are copied before any runs, since one may register more or destroy the animator,
    // and with it the map being walked.
    std::vector<std::function<void()>> handlers;
    auto range = m_Handlers.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        handlers.push_back(it->second);
    for (auto& h : handlers) {
        handled = true;
        h();
        if (!self.get())
            return;
    }
    // Held weakly because an earlier handler or listener may destroy a later one.
    std::vector<Weak<AnimationListener>> listeners;
    for (AnimationListener* l : gameObject().getComponents<AnimationListener>())
        listeners.emplace_back(l);
    for (auto& weak : listeners) {
        // Each active listener is called even when the event was already handled; the result only
        // decides whether the warning below appears.
        if (AnimationListener* l = weak.get(); l && l->isActiveAndEnabled())
            handled |= l->onAnimationEvent(name);
        if (!self.get())
            return;
    }
    if (!handled)
        logWarning("ui: animation event '" + name + "' on " + gameObject().name() + " has no handler");
}

void Animator::apply(const AnimationClip& clip, float t) {
    for (const AnimationTrack& track : clip.m_Tracks) {
        // The path is looked up on every call, so a replaced child is picked up, and a track whose
        // target is absent is skipped.
        GameObject* target = track.m_Path.empty() ? &gameObject() : gameObject().find(track.m_Path);
        if (!target)
            continue;
        Transform& tr = target->transform();
        float v = sampleTrack(track, t);
        // Read anew for each track, so that a PositionY track keeps the x that a PositionX track
        // has just set on the same target.
        Vec3 p = tr.localPosition(), s = tr.localScale();
        switch (track.m_Property) {
            case AnimatedProperty::PositionX:
                tr.setLocalPosition({v, p.y, p.z});
                break;
            case AnimatedProperty::PositionY:
                tr.setLocalPosition({p.x, v, p.z});
                break;
            case AnimatedProperty::PositionZ:
                tr.setLocalPosition({p.x, p.y, v});
                break;
            case AnimatedProperty::ScaleX:
                tr.setLocalScale({v, s.y, s.z});
                break;
            case AnimatedProperty::ScaleY:
                tr.setLocalScale({s.x, v, s.z});
                break;
            case AnimatedProperty::RotationZ: {
                Vec3 e = tr.localEulerAngles();
                tr.setLocalEulerAngles({e.x, e.y, v});
                break;
            }
            case AnimatedProperty::Alpha:
                if (Widget* w = target->getComponent<Widget>())
                    w->setAlpha(v);
                break;
            case AnimatedProperty::Active:
                // A track cannot switch the animator's own object on or off, only other objects.
                if (target != &gameObject())
                    target->setActive(v >= 0.5f);
                break;
            case AnimatedProperty::WidgetEnabled:
                if (Widget* w = target->getComponent<Widget>())
                    w->setEnabled(v >= 0.5f);
                break;
            case AnimatedProperty::SpriteName:
                if (Sprite* sp = target->getComponent<Sprite>()) {
                    // The name comes from the key's text; the numeric value v plays no part here.
                    if (const std::string* name = sampleTrackText(track, t))
                        sp->setSpriteName(*name);
                }
                break;
        }
    }
}

}  // namespace engine::ui
