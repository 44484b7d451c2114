/*
 * Opens, holds and closes the process's one audio output, kept in a State that is created on first
 * use. An opening starts the mixer first and then picks the backend that plays on it, either on
 * the calling thread or on a worker. The accessors go through settle(), which joins the worker
 * before they read what it wrote. advance() instead polls m_OpeningDone, so a frame is skipped
 * rather than held up.
 */
#include "engine/audio/audio_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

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
    // A background opening: the worker, whether it has finished, and its log lines (written on the main
    // thread once it has).
    std::thread m_Opening;
    std::atomic<bool> m_OpeningDone{false};
    std::vector<std::string> m_OpeningWarnings;
    // Destroying a std::thread that is still joinable ends the process, so leaving the program in
    // the middle of an opening waits for the worker here.
    ~State() {
        if (m_Opening.joinable())
            m_Opening.join();
    }
};

State& state() {
    static State s;
    return s;
}

using Warn = void (*)(std::vector<std::string>*, const std::string&);

// Takes the list only to fit Warn and never touches it, which is why open() may pass null for it.
void warnNow(std::vector<std::string>*, const std::string& line) {
    logWarning(line);
}

void warnLater(std::vector<std::string>* lines, const std::string& line) {
    lines->push_back(line);
}

bool openMixer(const char* driver, Warn warn, std::vector<std::string>* lines) {
    // SDL reads the driver hint when the audio subsystem starts, so it has to be set before that.
    if (driver)
        SDL_SetHint("SDL_AUDIODRIVER", driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warn(lines, std::string("audio: cannot start audio: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        warn(lines, std::string("audio: cannot open output: ") + Mix_GetError());
        // Undoes the steps that did succeed, so openOutput() can try again with the dummy driver
        // from a clean start.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool openOutput(AudioOutput output, Warn warn, std::vector<std::string>* lines) {
    State& s = state();
    bool opened = false;
    if (output == AudioOutput::Device) {
        opened = openMixer(nullptr, warn, lines);
        if (!opened) {
            warn(lines, "audio: no sound device; sounds are kept silent");
            output = AudioOutput::Silent;
        }
    }
    // Silent output still decodes through the mixer (on the dummy driver) so clips have their real lengths.
    if (!opened)
        opened = openMixer("dummy", warn, lines);
    // Nothing in the state has been written yet, so after a failure m_Open stays false and there
    // is no backend.
    if (!opened)
        return false;

    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The mixer may have settled on another rate or channel count than it was asked for, so the
    // figure comes from what it reports: 44100 Hz, 2 channels and 16 bits give 44100 * 2 * 2 =
    // 176400.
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

// Waits for a background opening (main thread only) and writes its log lines.
void settle() {
    State& s = state();
    if (!s.m_Opening.joinable())
        return;
    // After the join the thread is no longer joinable, so later calls return at once and the lines
    // are logged once.
    s.m_Opening.join();
    for (const auto& line : s.m_OpeningWarnings)
        logWarning(line);
    s.m_OpeningWarnings.clear();
}

}  // namespace

// An output that is already open is kept, even when it is of the other kind than the one asked
// for.
bool AudioSystem::open(AudioOutput output) {
    settle();
    if (state().m_Open)
        return true;
    return openOutput(output, warnNow, nullptr);
}

void AudioSystem::openInBackground(AudioOutput output) {
    State& s = state();
    if (s.m_Open || s.m_Opening.joinable())
        return;
    // Cleared before the worker starts: a true left from an earlier opening would make advance()
    // join at once and wait.
    s.m_OpeningDone.store(false);
    s.m_Opening = std::thread([output] {
        State& st = state();
        openOutput(output, warnLater, &st.m_OpeningWarnings);
        st.m_OpeningDone.store(true);
    });
}

void AudioSystem::close() {
    settle();
    State& s = state();
    if (!s.m_Open)
        return;
    // The backend goes while the mixer is still open, because DeviceBackend's destructor halts
    // channels.
    s.m_Backend.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.m_Open = false;
}

bool AudioSystem::isOpen() {
    settle();
    return state().m_Open;
}
AudioOutput AudioSystem::output() {
    settle();
    return state().m_Output;
}
double AudioSystem::bytesPerSecond() {
    settle();
    return state().m_BytesPerSecond;
}
AudioBackend* AudioSystem::backend() {
    settle();
    return state().m_Backend.get();
}

void AudioSystem::advance(double seconds) {
    if (state().m_Opening.joinable()) {
        if (!state().m_OpeningDone.load())
            return;
        settle();
    }
    // There is no backend before an opening, after close() or when the opening failed; the frame
    // then does nothing.
    if (auto* out = state().m_Backend.get())
        out->advance(seconds);
}

}  // namespace engine
