/*
 * Writes the header and the samples byte by byte in little-endian order, so the result does not
 * depend on the machine's byte order.
 */
#pragma once
// Test sounds made in memory: a mono 16-bit PCM WAV of a sine tone.
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::testing {

inline std::vector<std::uint8_t> makeWav(double seconds, int rate = 22050) {
    auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back((v >> (8 * i)) & 0xff);
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(v & 0xff);
        out.push_back(v >> 8);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // Counts everything after this field: 36 more header bytes and two per sample. Half a second
    // at 22050 Hz has 11025 samples, which gives 22086.
    put32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    // Format 1 is plain PCM; the 1 after it is the channel count.
    put16(1);
    put16(1);
    put32(rate);
    // Bytes per second, then bytes per frame, then bits per sample; the three must agree for one
    // 16-bit channel.
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
    return out;
}

}  // namespace engine::testing
