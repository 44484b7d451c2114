#pragma once
// A sound source on a scene object: one clip it plays (looping or not) plus any number of overlapping
// one-shots. Disabling or destroying the component stops it.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource, Component)

public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_Clip; }
    // Changing the clip stops what the source was playing with the old one.
    void setClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return m_Loop; }
    void setLoop(bool loop) { m_Loop = loop; }
    float volume() const { return m_Volume; }
    // Applies at once to everything the source is playing, one-shots included.
    void setVolume(float volume);

    // Starts the clip from its beginning; after pause() it resumes where it stopped instead.
    void play();
    void playOneShot(std::shared_ptr<AudioClip> clip);
    void pause();
    void stop();

    // True while the source's own clip plays (not paused); one-shots do not count.
    bool isPlaying() const;
    bool isPaused() const { return m_Paused; }
    // One-shots still sounding.
    int oneShotsPlaying() const;
    // Seconds into the clip.
    double time() const;

protected:
    void onDisable() override { stop(); }

private:
    void pruneOneShots() const;

    std::shared_ptr<AudioClip> m_Clip;
    bool m_Loop = false;
    float m_Volume = 1;
    bool m_Paused = false;
    VoiceId m_Voice = kNO_VOICE;
    struct OneShot {
        std::shared_ptr<AudioClip> m_Clip;  // kept alive while it sounds
        VoiceId m_Voice;
    };
    mutable std::vector<OneShot> m_OneShots;
};

}  // namespace engine
