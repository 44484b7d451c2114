#pragma once
// A seedable random source with its own generator and range mapping, so one seed gives the same numbers on
// every platform and standard library. Not thread-safe: the engine-wide source belongs to the main thread.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EED) { reseed(seed); }
    void reseed(std::uint64_t seed);

    std::uint64_t nextU64();

    // Uniform in [0, count); 0 when count <= 0.
    int below(int count);
    // Uniform in [min, max], both included; min when max < min.
    int rangeInclusive(int min, int max);
    // Uniform in [min, max], both ends reachable.
    float rangeFloat(float min, float max);
    // Uniform in [0, 1).
    double unit();

    template <class T>
    void shuffle(std::span<T> items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(belowU64(i));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }
    template <class T>
    void shuffle(std::vector<T>& items) {
        shuffle(std::span<T>(items));
    }

private:
    std::uint64_t belowU64(std::uint64_t count);  // count > 0
    std::uint64_t m_State[4];
};

// The engine-wide source. Seeded from the OS at start-up; headless runs and tests call reseed.
Random& randomSource();

}  // namespace engine
