#pragma once
// Clip animations on an object: tracks of properties (position, scale, rotation, alpha, active, widget
// enabled, sprite name for frame animations) keyed over time, and named events at clip times. The player
// holds clips by name, plays one, can play its default clip on enable, pause, and jump a state to its end.
// Events go to handlers registered on the player, then to AnimationListener components of the object.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/toolkit_step.h"

namespace engine::ui {

enum class AnimationWrap : uint8_t { Once, Loop, PingPong, ClampForever };
enum class AnimatedProperty : uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    RotationZ,
    Alpha,
    Active,
    WidgetEnabled,
    SpriteName
};

struct Keyframe {
    float m_Time = 0.0f;
    float m_Value = 0.0f;
    std::string m_Text;  // sprite name keys
};

struct AnimationTrack {
    std::string m_Path;  // child path from the animated object ("" = the object itself)
    AnimatedProperty m_Property = AnimatedProperty::Alpha;
    std::vector<Keyframe> m_Keys;  // by time; values between keys are linear, sprite names and flags step
};

struct AnimationEvent {
    float m_Time = 0.0f;
    std::string m_Name;
};

struct AnimationClip {
    std::string m_Name;
    float m_Length = 1.0f;
    AnimationWrap m_Wrap = AnimationWrap::Once;
    std::vector<AnimationTrack> m_Tracks;
    std::vector<AnimationEvent> m_Events;

    // A frame animation: one sprite name per frame at `fps`.
    static std::shared_ptr<AnimationClip> frames(std::string name, std::vector<std::string> spriteNames,
                                                 float fps, AnimationWrap wrap, std::string path = {});
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Value of a track at time t.
float sampleTrack(const AnimationTrack& track, float t);
const std::string* sampleTrackText(const AnimationTrack& track, float t);

// A component that takes named animation events (the end-of-animation hooks of game code).
class AnimationListener : public Component {
    ENGINE_COMPONENT_NAMED(AnimationListener, Component, "engine::ui::AnimationListener")
public:
    // True when the name was one of its handlers.
    virtual bool onAnimationEvent(std::string_view name) = 0;
};

struct AnimationState {
    std::string m_Name;
    AnimationClipPtr m_Clip;
    float m_Time = 0.0f;
    float m_Speed = 1.0f;
};

class Animator : public Stepped {
    ENGINE_COMPONENT_NAMED(Animator, Stepped, "engine::ui::Animator")
public:
    // Adds a clip under a name unless one of that name exists; the first clip becomes the default.
    void addClip(AnimationClipPtr clip, std::string name = {});
    bool hasClip(std::string_view name) const;
    void setDefaultClip(std::string name) { m_Default = std::move(name); }
    void setPlayOnEnable(bool play) { m_PlayOnEnable = play; }

    // Starts a clip from its beginning; false (and a log line) for an unknown name.
    bool play(std::string_view name);
    bool play() { return play(m_Default); }
    void stop();
    bool isPlaying() const { return m_Playing != nullptr && !m_Paused; }
    bool isPlaying(std::string_view name) const { return isPlaying() && m_Playing->m_Name == name; }
    void setPaused(bool paused) { m_Paused = paused; }
    bool paused() const { return m_Paused; }

    // States by 1-based index (in the order added) or by name; nullptr when absent.
    AnimationState* state(int index);
    AnimationState* state(std::string_view name);
    // Puts a state's time at its clip's end and applies it.
    void jumpToEnd(AnimationState& state);
    // Applies a state's clip at its current time without firing events.
    void sample(AnimationState& state);

    void addEventHandler(std::string name, std::function<void()> handler);

    void toolkitStep(float dt) override;

protected:
    void onEnable() override;

private:
    void apply(const AnimationClip& clip, float t);
    void fireBetween(const AnimationClip& clip, float from, float to);
    void fire(const std::string& name);

    std::vector<std::unique_ptr<AnimationState>> m_States;
    AnimationState* m_Playing = nullptr;
    std::string m_Default;
    bool m_PlayOnEnable = false;
    bool m_Paused = false;
    std::multimap<std::string, std::function<void()>, std::less<>> m_Handlers;
};

}  // namespace engine::ui
