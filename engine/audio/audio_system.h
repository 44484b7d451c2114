#pragma once
// The process's audio output. Device plays through the sound card; Silent decodes clips the same way
// but only keeps time, so headless runs can ask what plays and for how long.
#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

enum class AudioOutput { Device, Silent };

class AudioSystem {
public:
    // Opens the output once; Device falls back to Silent (with a log line) when no sound device opens.
    static bool open(AudioOutput output);
    // Starts opening the output on a worker thread, so the first frame does not wait for the sound device
    // (finding none can take a tenth of a second). Every other call here first waits for that opening to
    // finish, except `advance`, which skips the frames before it has.
    static void openInBackground(AudioOutput output);
    static void close();
    static bool isOpen();
    static AudioOutput output();
    // Sample format of the open output, used to turn decoded sizes into seconds.
    static double bytesPerSecond();
    static AudioBackend* backend();
    // Moves the silent output's clock (and drops ended voices); the app calls it once per frame.
    static void advance(double seconds);
};

}  // namespace engine
