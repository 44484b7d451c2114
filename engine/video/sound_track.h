#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A clip's whole sound track as interleaved signed 16-bit samples (clips are short).
struct SoundTrack {
    std::vector<std::int16_t> m_Samples;
    int m_Frequency = 0;
    int m_Channels = 0;
};

}  // namespace engine
