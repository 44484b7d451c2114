#include "engine/audio/audio_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/audio/device_backend.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct State {
    bool m_Open = false;
    AudioOutput m_Output = AudioOutput::Silent;
    double m_BytesPerSecond = 0;
    std::unique_ptr<AudioBackend> m_Backend;
};

State& state() {
    static State s;
    return s;
}

bool openMixer(const char* driver) {
    if (driver)
        SDL_SetHint("SDL_AUDIODRIVER", driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("audio: cannot start audio: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        logWarning(std::string("audio: cannot open output: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool AudioSystem::open(AudioOutput output) {
    State& s = state();
    if (s.m_Open)
        return true;
    bool opened = false;
    if (output == AudioOutput::Device) {
        opened = openMixer(nullptr);
        if (!opened) {
            logWarning("audio: no sound device; sounds are kept silent");
            output = AudioOutput::Silent;
        }
    }
    // Silent output still decodes through the mixer (on the dummy driver) so clips have their real lengths.
    if (!opened)
        opened = openMixer("dummy");
    if (!opened)
        return false;

    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    s.m_BytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    s.m_Output = output;
    if (output == AudioOutput::Device) {
        s.m_Backend = std::make_unique<DeviceBackend>();
    } else {
        s.m_Backend = std::make_unique<SilentBackend>();
    }
    s.m_Open = true;
    return true;
}

void AudioSystem::close() {
    State& s = state();
    if (!s.m_Open)
        return;
    s.m_Backend.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.m_Open = false;
}

bool AudioSystem::isOpen() {
    return state().m_Open;
}
AudioOutput AudioSystem::output() {
    return state().m_Output;
}
double AudioSystem::bytesPerSecond() {
    return state().m_BytesPerSecond;
}
AudioBackend* AudioSystem::backend() {
    return state().m_Backend.get();
}

void AudioSystem::advance(double seconds) {
    if (auto* out = state().m_Backend.get())
        out->advance(seconds);
}

}  // namespace engine
