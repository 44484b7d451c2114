/*
 * Walks the chunks of a WAVE file held in memory, takes channels and rate from the format chunk
 * and returns the samples of the first data chunk. Other chunks are skipped by their size.
 */
#include "game/services/read_aloud/wav_samples.h"

#include <cstring>

namespace {

// The top byte is widened to unsigned before its shift, since it could otherwise reach the sign
// bit of an int. Bytes 44 AC 00 00 give 0xAC44, or 44100.
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::optional<WavSamples> ReadWavSamples(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavSamples out;
    bool hasFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::uint64_t size = Le32(chunk + 4);
        const std::size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > bytes.size())
                return std::nullopt;
            const std::uint8_t* f = bytes.data() + body;
            if (Le16(f) != 1 || Le16(f + 14) != 16)
                return std::nullopt;  // not 16-bit PCM
            out.m_Channels = Le16(f + 2);
            out.m_Frequency = static_cast<int>(Le32(f + 4));
            hasFormat = out.m_Channels > 0 && out.m_Frequency > 0;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Samples mean nothing without rate and channels, so the format has to come first.
            if (!hasFormat)
                return std::nullopt;
            const std::size_t left = bytes.size() - body;
            if (size == 0 || size == 0xFFFFFFFFu || size > left)
                size = left;
            // An odd last byte is dropped: 7 bytes give 3 samples.
            out.m_Samples.resize(size / 2);
            for (std::size_t i = 0; i < out.m_Samples.size(); ++i)
                out.m_Samples[i] = static_cast<std::int16_t>(Le16(bytes.data() + body + 2 * i));
            return out;
        }
        // Chunks are padded to even length, so a size of 5 advances 6 bytes past the header.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}
