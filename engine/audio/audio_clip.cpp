#include "engine/audio/audio_clip.h"

#include <SDL2/SDL_mixer.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {

std::string clipNameFromPath(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

AudioClip::AudioClip(std::string name, void* chunk, double length)
    : m_Name(std::move(name)), m_Chunk(chunk), m_Length(length) {}

AudioClip::~AudioClip() {
    if (m_Chunk && AudioSystem::isOpen())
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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        logWarning("audio: cannot decode " + name + ": " + Mix_GetError());
        return nullptr;
    }
    double bps = AudioSystem::bytesPerSecond();
    double length = bps > 0 ? chunk->alen / bps : 0.0;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), chunk, length));
}

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::string& path) {
    if (!AudioSystem::isOpen()) {
        logWarning("audio: cannot load " + path + ": audio is not open");
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logWarning("audio: cannot load " + path + ": " + Mix_GetError());
        return nullptr;
    }
    double bps = AudioSystem::bytesPerSecond();
    return std::shared_ptr<AudioClip>(
        new AudioClip(clipNameFromPath(path), chunk, bps > 0 ? chunk->alen / bps : 0.0));
}

}  // namespace engine
