/*
 * Plays clips on the mixer's channels and hands out voice ids that go stale once their channel
 * stops. An id joins the channel number with that channel's generation, which the mixer's finish
 * callback raises, and channelOf() compares the two before a channel is touched. Decoded clips go
 * straight to the mixer, while streamed ones are written by an effect over looping silence.
 * m_Timing holds a position per voice, which advance() moves by the frame time. The end of a
 * stream reaches advance() from the mixer's thread through a shared atomic flag.
 */
#include "engine/audio/device_backend.h"

#include <SDL2/SDL_mixer.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/audio/vorbis_stream.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Must not exceed 256, as a voice id keeps its channel in the low 8 bits.
constexpr int kCHANNELS = 64;
// Bumped on the mixer's thread whenever a channel stops, so an old voice id never names a new sound.
std::array<std::atomic<std::uint32_t>, kCHANNELS> g_Generation{};

void onChannelFinished(int channel) {
    if (channel >= 0 && channel < kCHANNELS)
        g_Generation[channel].fetch_add(1);
}

// Channel 3 in generation 0 gives (0 + 1) << 8 | 3 = 259, and channelOf() gets back 259 & 0xff = 3
// and (259 >> 8) - 1 = 0. The added 1 makes channel 0 in generation 0 come out as 256 rather than
// 0.
VoiceId makeVoice(int channel, std::uint32_t generation) {
    return (static_cast<VoiceId>(generation) + 1) << 8 | static_cast<VoiceId>(channel);
}

// Maps 0..1 to the mixer's 0..128, rounding to nearest: 0.3 gives 38.4 + 0.5, so 38. The clamp at
// 0 matters because Mix_Volume takes a negative value as a question and changes nothing.
int toMixVolume(float volume) {
    if (volume < 0)
        volume = 0;
    if (volume > 1)
        volume = 1;
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

// What a streamed channel's effect decodes from; freed by the mixer when the channel stops.
struct StreamVoice {
    std::unique_ptr<VorbisStream> m_Stream;
    // Shared with the voice's Timing, since the mixer may free this struct while advance() still
    // has the flag to read.
    std::shared_ptr<std::atomic<bool>> m_Ended;
    int m_FrameBytes = 4;
};

// Runs on the mixer's thread over the channel's copy of the silent sound, before its volume is applied.
void writeStream(int, void* buffer, int length, void* data) {
    auto* voice = static_cast<StreamVoice*>(data);
    auto* out = static_cast<std::uint8_t*>(buffer);
    const int frames = length / voice->m_FrameBytes;
    const int got =
        voice->m_Stream->ended() ? 0 : voice->m_Stream->read(reinterpret_cast<std::int16_t*>(out), frames);
    // A read comes up short when the stream ends inside the buffer: with 300 of 1024 stereo frames
    // filled, the last 724 * 4 = 2896 bytes become silence.
    std::memset(out + got * voice->m_FrameBytes, 0,
                static_cast<std::size_t>(length - got * voice->m_FrameBytes));
    if (voice->m_Stream->ended())
        voice->m_Ended->store(true);
}

void freeStream(int, void* data) {
    delete static_cast<StreamVoice*>(data);
}

// Frames of silence a streamed channel loops: one output buffer's worth is enough.
constexpr int kSILENT_FRAMES = 4096;

}  // namespace

DeviceBackend::DeviceBackend() {
    Mix_AllocateChannels(kCHANNELS);
    Mix_ChannelFinished(onChannelFinished);
}

DeviceBackend::~DeviceBackend() {
    Mix_ChannelFinished(nullptr);
    // Has to happen before the members are destroyed, as streamed channels still point into
    // m_Silence. It also makes the mixer free their StreamVoice objects.
    Mix_HaltChannel(-1);
}

// Gives -1 for a voice that has ended, even if its channel plays something else by now: once
// channel 3 has stopped, its generation is 1 and id 259 still says 0.
int DeviceBackend::channelOf(VoiceId voice) const {
    if (voice == kNO_VOICE)
        return -1;
    int channel = static_cast<int>(voice & 0xff);
    auto generation = static_cast<std::uint32_t>((voice >> 8) - 1);
    if (channel >= kCHANNELS || g_Generation[channel].load() != generation)
        return -1;
    return channel;
}

// Returns the channel, or -1 with the mixer's error set, so play() can log both kinds of failure
// the same way.
int DeviceBackend::playStreamed(const AudioClip& clip, bool loop, std::shared_ptr<std::atomic<bool>>& ended) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS) {
        Mix_SetError("the output is not 16-bit");
        return -1;
    }
    // The stream reads the encoded bytes in place for as long as it plays, so they have to stay
    // valid until the channel stops.
    auto stream = VorbisStream::open(clip.encodedBytes(), loop, frequency, channels);
    if (!stream) {
        Mix_SetError("cannot open the stream");
        return -1;
    }
    // The effect needs a channel number before anything plays, so a free channel is looked up here
    // instead of letting Mix_PlayChannel pick one.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        Mix_SetError("all channels are busy");
        return -1;
    }
    const int frameBytes = 2 * channels;
    // Refilled only when the frame size changes, because channels already playing hold a pointer
    // to these bytes. Stereo needs 4096 * 4 = 16384 of them.
    if (m_Silence.size() != static_cast<std::size_t>(kSILENT_FRAMES * frameBytes))
        m_Silence.assign(static_cast<std::size_t>(kSILENT_FRAMES * frameBytes), 0);
    static Mix_Chunk silent{};
    silent.allocated = 0;
    silent.abuf = m_Silence.data();
    silent.alen = static_cast<Uint32>(m_Silence.size());
    silent.volume = MIX_MAX_VOLUME;
    ended = std::make_shared<std::atomic<bool>>(false);
    // The effect is in place before the channel starts, so its first buffer is already the clip's.
    auto* voice = new StreamVoice{std::move(stream), ended, frameBytes};
    if (Mix_RegisterEffect(channel, writeStream, freeStream, voice) == 0) {
        // The mixer did not take the voice over, so it is still ours to delete.
        delete voice;
        return -1;
    }
    if (Mix_PlayChannel(channel, &silent, -1) < 0) {
        Mix_UnregisterAllEffects(channel);  // frees the voice
        return -1;
    }
    return channel;
}

VoiceId DeviceBackend::play(const AudioClip& clip, bool loop, float volume) {
    std::shared_ptr<std::atomic<bool>> ended;
    int channel = clip.isStreamed()
                      ? playStreamed(clip, loop, ended)
                      : Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(clip.nativeHandle()), loop ? -1 : 0);
    if (channel < 0) {
        logWarning(std::string("audio: no free channel for ") + clip.name() + ": " + Mix_GetError());
        return kNO_VOICE;
    }
    // A channel keeps the volume of its previous sound, so it is set on each play.
    Mix_Volume(channel, toMixVolume(volume));
    VoiceId id = makeVoice(channel, g_Generation[channel].load());
    // For a decoded clip the flag is null, which is how advance() tells the two kinds apart.
    m_Timing[id] = Timing{0.0, false, clip.length(), loop, std::move(ended)};
    return id;
}

void DeviceBackend::stop(VoiceId voice) {
    int channel = channelOf(voice);
    m_Timing.erase(voice);
    // Halting runs onChannelFinished(), which raises the generation and makes other copies of this
    // id stale.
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

// A paused voice is alive but not playing. A stream that has run out still counts as playing until
// the next advance() halts its channel.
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
        // A decoded clip's channel stops by itself, but a streamed one would loop its silence for
        // good, so it is halted here.
        if (it->second.m_StreamEnded && it->second.m_StreamEnded->load()) {
            if (int channel = channelOf(it->first); channel >= 0)
                Mix_HaltChannel(channel);
            it = m_Timing.erase(it);
            continue;
        }
        if (channelOf(it->first) < 0) {
            it = m_Timing.erase(it);
            continue;
        }
        Timing& t = it->second;
        if (!t.m_Paused)
            t.m_Position += seconds;
        // With a length of 2.0, a position of 1.9 moved by 0.3 becomes 2.2 and wraps to 0.2. The
        // length check keeps fmod from dividing by zero.
        if (t.m_Loop && t.m_Length > 0 && t.m_Position >= t.m_Length)
            t.m_Position = std::fmod(t.m_Position, t.m_Length);
        ++it;
    }
}

}  // namespace engine
