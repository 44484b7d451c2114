#pragma once
// What an audio output must do: voices that play a clip once or looping, with pause, volume and stop.
#include <cstdint>

namespace engine {

class AudioClip;

using VoiceId = std::uint64_t;
constexpr VoiceId kNO_VOICE = 0;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual VoiceId play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;  // paused voices count as not playing
    virtual bool isAlive(VoiceId voice) const = 0;    // playing or paused
    virtual double position(VoiceId voice) const = 0;
    // Called once per frame with the frame's delta; the silent output keeps time with it.
    virtual void advance(double seconds) = 0;
};

}  // namespace engine
