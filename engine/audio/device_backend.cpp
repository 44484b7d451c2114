#include "engine/audio/device_backend.h"

#include <SDL2/SDL_mixer.h>

#include <array>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kCHANNELS = 64;
// Bumped on the mixer's thread whenever a channel stops, so an old voice id never names a new sound.
std::array<std::atomic<std::uint32_t>, kCHANNELS> g_Generation{};

void onChannelFinished(int channel) {
    if (channel >= 0 && channel < kCHANNELS)
        g_Generation[channel].fetch_add(1);
}

VoiceId makeVoice(int channel, std::uint32_t generation) {
    return (static_cast<VoiceId>(generation) + 1) << 8 | static_cast<VoiceId>(channel);
}

int toMixVolume(float volume) {
    if (volume < 0)
        volume = 0;
    if (volume > 1)
        volume = 1;
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

DeviceBackend::DeviceBackend() {
    Mix_AllocateChannels(kCHANNELS);
    Mix_ChannelFinished(onChannelFinished);
}

DeviceBackend::~DeviceBackend() {
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
}

int DeviceBackend::channelOf(VoiceId voice) const {
    if (voice == kNO_VOICE)
        return -1;
    int channel = static_cast<int>(voice & 0xff);
    auto generation = static_cast<std::uint32_t>((voice >> 8) - 1);
    if (channel >= kCHANNELS || g_Generation[channel].load() != generation)
        return -1;
    return channel;
}

VoiceId DeviceBackend::play(const AudioClip& clip, bool loop, float volume) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.nativeHandle());
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        logWarning(std::string("audio: no free channel for ") + clip.name() + ": " + Mix_GetError());
        return kNO_VOICE;
    }
    Mix_Volume(channel, toMixVolume(volume));
    VoiceId id = makeVoice(channel, g_Generation[channel].load());
    m_Timing[id] = Timing{0.0, false, clip.length(), loop};
    return id;
}

void DeviceBackend::stop(VoiceId voice) {
    int channel = channelOf(voice);
    m_Timing.erase(voice);
    if (channel >= 0)
        Mix_HaltChannel(channel);
}

void DeviceBackend::pause(VoiceId voice) {
    int channel = channelOf(voice);
    if (channel < 0)
        return;
    Mix_Pause(channel);
    m_Timing[voice].m_Paused = true;
}

void DeviceBackend::resume(VoiceId voice) {
    int channel = channelOf(voice);
    if (channel < 0)
        return;
    Mix_Resume(channel);
    m_Timing[voice].m_Paused = false;
}

void DeviceBackend::setVolume(VoiceId voice, float volume) {
    int channel = channelOf(voice);
    if (channel >= 0)
        Mix_Volume(channel, toMixVolume(volume));
}

bool DeviceBackend::isAlive(VoiceId voice) const {
    return channelOf(voice) >= 0;
}

bool DeviceBackend::isPlaying(VoiceId voice) const {
    int channel = channelOf(voice);
    return channel >= 0 && Mix_Paused(channel) == 0;
}

double DeviceBackend::position(VoiceId voice) const {
    auto it = m_Timing.find(voice);
    return it == m_Timing.end() ? 0.0 : it->second.m_Position;
}

void DeviceBackend::advance(double seconds) {
    for (auto it = m_Timing.begin(); it != m_Timing.end();) {
        if (channelOf(it->first) < 0) {
            it = m_Timing.erase(it);
            continue;
        }
        Timing& t = it->second;
        if (!t.m_Paused)
            t.m_Position += seconds;
        if (t.m_Loop && t.m_Length > 0 && t.m_Position >= t.m_Length)
            t.m_Position = std::fmod(t.m_Position, t.m_Length);
        ++it;
    }
}

}  // namespace engine
