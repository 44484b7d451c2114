/*
 * Generates 64-bit numbers from a four-word state and maps them to integer and floating-point
 * ranges. A seed is expanded into that state by splitMix(), and each draw advances it, so results
 * depend on the seed and on the order of calls.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {

namespace {
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

// The seed is a by-value copy that splitMix() advances on each call, so the four words differ.
void Random::reseed(std::uint64_t seed) {
    for (auto& word : m_State)
        word = splitMix(seed);
}

// xoshiro256**
std::uint64_t Random::nextU64() {
    std::uint64_t result = rotl(m_State[1] * 5, 7) * 9;
    std::uint64_t t = m_State[1] << 17;
    m_State[2] ^= m_State[0];
    m_State[3] ^= m_State[1];
    m_State[1] ^= m_State[2];
    m_State[0] ^= m_State[3];
    m_State[2] ^= t;
    m_State[3] = rotl(m_State[3], 45);
    return result;
}

// Rejection keeps every value equally likely.
std::uint64_t Random::belowU64(std::uint64_t count) {
    // For a count of 10 the limit is 6: draws 0 to 5 are thrown away, and the rest divide evenly
    // among the ten remainders.
    std::uint64_t limit = (0 - count) % count;  // 2^64 mod count
    for (;;) {
        std::uint64_t r = nextU64();
        if (r >= limit)
            return r % count;
    }
}

int Random::below(int count) {
    if (count <= 0)
        return 0;
    return static_cast<int>(belowU64(static_cast<std::uint64_t>(count)));
}

int Random::rangeInclusive(int min, int max) {
    if (max <= min)
        return min;
    // Widened to 64 bits because the full int range spans 2^32 values, which an int cannot hold.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(belowU64(span)));
}

float Random::rangeFloat(float min, float max) {
    // 24 random bits over 2^24 - 1 steps: both ends can come out.
    float u = static_cast<float>(nextU64() >> 40) / 16777215.0f;
    // Rounding may land slightly outside the range, hence the clamp below.
    float value = min + (max - min) * u;
    if (min <= max)
        return value < min ? min : (value > max ? max : value);
    return value;
}

double Random::unit() {
    // The top 53 bits fill a double's precision exactly, so the largest result stays below 1.
    return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}

Random& randomSource() {
    static Random source([] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }());
    return source;
}

}  // namespace engine
