/*
 * Plays one main clip that can be paused and resumed, with any number of one-shots over it,
 * through voices of the audio output. The main voice's id is kept after its clip ends, so the code
 * asks the output whether it is still alive. The output is fetched anew in each call and may be
 * null, in which case nothing plays.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"

namespace engine {

AudioSource::~AudioSource() {
    stop();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_Clip)
        return;
    // Stop the voice before m_Clip is replaced: dropping the last reference frees the data it
    // plays from. One-shots go on, and the new clip waits for play().
    if (m_Voice != kNO_VOICE) {
        if (auto* out = AudioSystem::backend())
            out->stop(m_Voice);
    }
    m_Voice = kNO_VOICE;
    m_Paused = false;
    m_Clip = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    // Without a voice nothing asks the output, which may still be opening.
    if (m_Voice == kNO_VOICE && m_OneShots.empty())
        return;
    auto* out = AudioSystem::backend();
    if (!out)
        return;
    if (m_Voice != kNO_VOICE)
        out->setVolume(m_Voice, m_Volume);
    for (auto& shot : m_OneShots)
        out->setVolume(shot.m_Voice, m_Volume);
}

void AudioSource::play() {
    auto* out = AudioSystem::backend();
    if (!out || !m_Clip)
        return;
    // A paused voice that is still alive continues where it was; otherwise the clip starts again
    // from the beginning.
    if (m_Paused && out->isAlive(m_Voice)) {
        out->resume(m_Voice);
        for (auto& shot : m_OneShots)
            out->resume(shot.m_Voice);
        m_Paused = false;
        return;
    }
    if (m_Voice != kNO_VOICE)
        out->stop(m_Voice);
    m_Paused = false;
    m_Voice = out->play(*m_Clip, m_Loop, m_Volume);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip) {
    auto* out = AudioSystem::backend();
    if (!out || !clip)
        return;
    pruneOneShots();
    // Each call gets its own voice, so the same clip can overlap itself. The list shares ownership
    // of the clip, keeping it in memory until the entry is pruned or stopped.
    VoiceId voice = out->play(*clip, false, m_Volume);
    if (voice != kNO_VOICE)
        m_OneShots.push_back(OneShot{std::move(clip), voice});
}

void AudioSource::pause() {
    if (m_Voice == kNO_VOICE && m_OneShots.empty())
        return;
    auto* out = AudioSystem::backend();
    if (!out)
        return;
    if (out->isAlive(m_Voice)) {
        out->pause(m_Voice);
        m_Paused = true;
    }
    for (auto& shot : m_OneShots)
        out->pause(shot.m_Voice);
}

void AudioSource::stop() {
    // With no voices the output is not asked for, which matters because the destructor also comes
    // through here.
    auto* out = m_Voice == kNO_VOICE && m_OneShots.empty() ? nullptr : AudioSystem::backend();
    if (out) {
        if (m_Voice != kNO_VOICE)
            out->stop(m_Voice);
        for (auto& shot : m_OneShots)
            out->stop(shot.m_Voice);
    }
    m_Voice = kNO_VOICE;
    m_Paused = false;
    m_OneShots.clear();
}

bool AudioSource::isPlaying() const {
    if (m_Voice == kNO_VOICE)
        return false;
    auto* out = AudioSystem::backend();
    return out && out->isPlaying(m_Voice);
}

// Finished one-shots are removed only when another starts or they are counted. Paused ones are
// alive and stay; without an output all are dropped.
void AudioSource::pruneOneShots() const {
    if (m_OneShots.empty())
        return;
    auto* out = AudioSystem::backend();
    std::erase_if(m_OneShots, [out](const OneShot& shot) { return !out || !out->isAlive(shot.m_Voice); });
}

int AudioSource::oneShotsPlaying() const {
    pruneOneShots();
    return static_cast<int>(m_OneShots.size());
}

double AudioSource::time() const {
    if (m_Voice == kNO_VOICE)
        return 0.0;
    auto* out = AudioSystem::backend();
    return out ? out->position(m_Voice) : 0.0;
}

}  // namespace engine
