#pragma once
#include <map>

#include "engine/audio/audio_backend.h"

namespace engine {

// Plays through the mixer's channels; a voice is one channel for as long as its sound lasts.
class DeviceBackend final : public AudioBackend {
public:
    DeviceBackend();
    ~DeviceBackend() override;
    VoiceId play(const AudioClip& clip, bool loop, float volume) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    bool isAlive(VoiceId voice) const override;
    double position(VoiceId voice) const override;
    void advance(double seconds) override;

private:
    struct Timing {
        double m_Position = 0;
        bool m_Paused = false;
        double m_Length = 0;
        bool m_Loop = false;
    };
    int channelOf(VoiceId voice) const;
    std::map<VoiceId, Timing> m_Timing;
};

}  // namespace engine
