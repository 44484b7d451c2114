#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class VideoClip;

// A clip's whole sound track as interleaved signed 16-bit samples (clips are short).
struct SoundTrack {
    std::vector<std::int16_t> m_Samples;
    int m_Frequency = 0;
    int m_Channels = 0;
};

// Nothing when the clip has no sound or it does not decode.
std::optional<SoundTrack> decodeSoundTrack(const VideoClip& clip);

}  // namespace engine
