#pragma once
// The samples of a RIFF/WAVE file of 16-bit PCM, as the speech synthesiser writes it. A stream written to a
// pipe carries a placeholder data size (larger than the bytes, or 0): its data runs to the end of the bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct WavSamples {
    int m_Frequency = 0;
    int m_Channels = 0;
    std::vector<std::int16_t> m_Samples;  // interleaved
};

// Nothing when the bytes are not 16-bit PCM WAVE.
std::optional<WavSamples> ReadWavSamples(std::span<const std::uint8_t> bytes);
