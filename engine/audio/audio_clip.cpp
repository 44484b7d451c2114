/*
 * Makes clips from bytes, files or raw samples, and returns null when it cannot. fromBytes and
 * fromFile check that audio is open and that there is data, then share decode, which keeps Ogg
 * data encoded and turns anything else into a mixer chunk. Chunks are in the output's format, so
 * the output must be open first, and their length is the byte count over the output's byte rate. A
 * clip holds either a chunk or encoded bytes, not both.
 */
#include "engine/audio/audio_clip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/audio/vorbis_stream.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// No value means the file could not be opened, while an empty file gives an empty vector; fromFile
// refuses both.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Cuts at the last slash of either kind, then at the last dot: "bgm/title.v2.ogg" gives
// "title.v2". A name whose only dot comes first, such as ".ogg", is kept whole.
std::string clipNameFromPath(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// Takes ownership of the chunk, which the destructor gives to Mix_FreeChunk.
AudioClip::AudioClip(std::string name, void* chunk, double length)
    : m_Name(std::move(name)), m_Chunk(chunk), m_Length(length) {}

AudioClip::AudioClip(std::string name, std::vector<std::uint8_t> encoded, double length)
    : m_Name(std::move(name)), m_Encoded(std::move(encoded)), m_Length(length) {}

AudioClip::~AudioClip() {
    // Safe after the output closed: the mixer then only frees the memory.
    if (m_Chunk)
        Mix_FreeChunk(static_cast<Mix_Chunk*>(m_Chunk));
}

std::shared_ptr<AudioClip> AudioClip::fromBytes(std::string name, std::span<const std::uint8_t> bytes) {
    if (!AudioSystem::isOpen()) {
        logWarning("audio: cannot load " + name + ": audio is not open");
        return nullptr;
    }
    if (bytes.empty()) {
        logWarning("audio: cannot load " + name + ": no data");
        return nullptr;
    }
    return decode(std::move(name), bytes);
}

std::shared_ptr<AudioClip> AudioClip::decode(std::string name, std::span<const std::uint8_t> bytes) {
    // The content decides, not the name, so a mislabelled extension does not matter.
    if (looksLikeOgg(bytes)) {
        // Music: minutes of decoded frames would be megabytes; the encoded bytes are a tenth of that.
        auto info = probeVorbis(bytes);
        if (!info) {
            logWarning("audio: cannot decode " + name + ": not an Ogg Vorbis stream");
            return nullptr;
        }
        // The bytes are copied because the span only borrows them. The constructor is private, so
        // std::make_shared could not call it.
        return std::shared_ptr<AudioClip>(new AudioClip(
            std::move(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end()), info->m_Seconds));
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the mixer close rw, even when loading fails.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        logWarning("audio: cannot decode " + name + ": " + Mix_GetError());
        return nullptr;
    }
    double bps = AudioSystem::bytesPerSecond();
    // At 176400 bytes per second (44100 Hz, stereo, 16-bit), 352800 bytes last 2 s. A rate of 0
    // gives length 0 instead of a division by zero.
    double length = bps > 0 ? chunk->alen / bps : 0.0;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), chunk, length));
}

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::string& path) {
    if (!AudioSystem::isOpen()) {
        logWarning("audio: cannot load " + path + ": audio is not open");
        return nullptr;
    }
    auto bytes = readWholeFile(path);
    if (!bytes || bytes->empty()) {
        logWarning("audio: cannot load " + path + ": cannot read the file");
        return nullptr;
    }
    return decode(clipNameFromPath(path), *bytes);
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::span<const std::int16_t> samples,
                                                  int frequency, int channels) {
    if (!AudioSystem::isOpen() || samples.empty() || frequency <= 0 || channels <= 0) {
        logWarning("audio: cannot make a clip of " + name);
        return nullptr;
    }
    int outFrequency = 0, outChannels = 0;
    Uint16 outFormat = 0;
    Mix_QuerySpec(&outFrequency, &outFormat, &outChannels);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), frequency, outFormat,
                          static_cast<Uint8>(outChannels), outFrequency) < 0) {
        logWarning("audio: cannot convert the samples of " + name + ": " + SDL_GetError());
        return nullptr;
    }
    const int bytes = static_cast<int>(samples.size_bytes());
    cvt.len = bytes;
    // SDL converts in place and the data may grow on the way, so the buffer needs len_mult times
    // the input: 1000 bytes with a multiplier of 4 take 4000.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(bytes) * cvt.len_mult));
    if (!cvt.buf)
        return nullptr;
    std::memcpy(cvt.buf, samples.data(), bytes);
    // When no conversion is needed, the copied samples are already in the output's format.
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(cvt.buf);
        logWarning("audio: cannot convert the samples of " + name);
        return nullptr;
    }
    // Mix_FreeChunk releases this with SDL's own free, so it has to come from SDL_malloc, not new.
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    chunk->allocated = 1;  // the mixer frees the buffer with the chunk
    chunk->abuf = cvt.buf;
    // len_cvt is the size after conversion, often less than what was allocated; using the buffer
    // size would play leftover bytes.
    chunk->alen = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes);
    chunk->volume = MIX_MAX_VOLUME;
    double bps = AudioSystem::bytesPerSecond();
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), chunk, bps > 0 ? chunk->alen / bps : 0.0));
}

}  // namespace engine
