/*
 * Keeps time for voices without sounding them: play() adds an entry to the map, advance() moves it
 * on and removes it at its end, and the other calls look it up by id. An id that is not in the map
 * counts as ended, so calls on it change nothing and answer false or 0.
 */
#include "engine/audio/silent_backend.h"

#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {

VoiceId SilentBackend::play(const AudioClip& clip, bool loop, float volume) {
    // Ids count upwards and are not reused, so one kept after its voice ended cannot reach a newer
    // voice.
    VoiceId id = m_Next++;
    m_Voices[id] = Voice{clip.length(), 0.0, loop, false, volume};
    return id;
}

void SilentBackend::stop(VoiceId voice) {
    m_Voices.erase(voice);
}

void SilentBackend::pause(VoiceId voice) {
    if (auto it = m_Voices.find(voice); it != m_Voices.end())
        it->second.m_Paused = true;
}

void SilentBackend::resume(VoiceId voice) {
    if (auto it = m_Voices.find(voice); it != m_Voices.end())
        it->second.m_Paused = false;
}

void SilentBackend::setVolume(VoiceId voice, float volume) {
    if (auto it = m_Voices.find(voice); it != m_Voices.end())
        it->second.m_Volume = volume;
}

bool SilentBackend::isPlaying(VoiceId voice) const {
    auto it = m_Voices.find(voice);
    return it != m_Voices.end() && !it->second.m_Paused;
}

bool SilentBackend::isAlive(VoiceId voice) const {
    return m_Voices.count(voice) != 0;
}

double SilentBackend::position(VoiceId voice) const {
    auto it = m_Voices.find(voice);
    return it == m_Voices.end() ? 0.0 : it->second.m_Position;
}

void SilentBackend::advance(double seconds) {
    for (auto it = m_Voices.begin(); it != m_Voices.end();) {
        Voice& v = it->second;
        if (!v.m_Paused)
            v.m_Position += seconds;
        if (v.m_Position >= v.m_Length) {
            // A loop of length 2.0 at 2.2 goes on from 0.2, keeping the overshoot. A voice of
            // length zero is dropped on the first call, even if looping or paused.
            if (v.m_Loop && v.m_Length > 0) {
                v.m_Position = std::fmod(v.m_Position, v.m_Length);
            } else {
                it = m_Voices.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace engine
