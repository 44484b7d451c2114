#pragma once
#include <map>

#include "engine/audio/audio_backend.h"

namespace engine {

// Keeps each voice's position from the frame deltas it is given; a voice without loop ends at its length.
class SilentBackend final : public AudioBackend {
public:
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
    struct Voice {
        double m_Length = 0;
        double m_Position = 0;
        bool m_Loop = false;
        bool m_Paused = false;
        float m_Volume = 1;
    };
    std::map<VoiceId, Voice> m_Voices;
    VoiceId m_Next = 1;
};

}  // namespace engine
