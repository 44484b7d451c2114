#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// Plays through the mixer's channels; a voice is one channel for as long as its sound lasts. A streamed clip
// plays on a channel looping a short silent sound whose every buffer is overwritten, on the mixer's thread,
// by the clip's `VorbisStream` (so channel volume, pause and halt work as for decoded sounds); a stream that
// ends halts its channel on the next `advance`.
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
        std::shared_ptr<std::atomic<bool>> m_StreamEnded;  // streamed voices only
    };
    int channelOf(VoiceId voice) const;
    int playStreamed(const AudioClip& clip, bool loop, std::shared_ptr<std::atomic<bool>>& ended);
    std::map<VoiceId, Timing> m_Timing;
    std::vector<std::uint8_t> m_Silence;  // the silent sound streamed voices play
};

}  // namespace engine
