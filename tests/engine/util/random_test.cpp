/*
 * Checks the seeded random generator: repeatable sequences, pinned values, range limits, shuffling
 * and the shared engine-wide source. Every test sets its own seed, so even those that draw many
 * numbers give the same result on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "engine/core/random.h"

namespace {

TEST(Random, SameSeedSameSequence) {
    engine::Random a(42), b(42), c(43);
    std::vector<std::uint64_t> first, second, third;
    for (int i = 0; i < 16; ++i) {
        first.push_back(a.nextU64());
        second.push_back(b.nextU64());
        third.push_back(c.nextU64());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    // Reseeding must reset the whole state, so the 17th draw equals the first one again.
    a.reseed(42);
    EXPECT_EQ(a.nextU64(), first[0]);
}

TEST(Random, FixedSeedGivesFixedValuesOnEveryPlatform) {
    // Pinned: tests and replays depend on these staying the same.
    engine::Random source(1);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(source.below(100));
    EXPECT_EQ(draws, (std::vector<int>{57, 22, 0, 83, 71, 62, 86, 29}));
    // Pins the raw 64-bit output apart from below(); if this holds and the list above fails, the
    // mapping to a range has changed.
    EXPECT_EQ(engine::Random(7).nextU64(), 12923355070828475994ull);
}

TEST(Random, RangesStayInsideTheirBoundsAndReachBothEnds) {
    engine::Random source(5);
    std::set<int> below, inclusive;
    // Both start inside -5 to 5, so draws near the ends replace them.
    float low = 1, high = 0;
    for (int i = 0; i < 20000; ++i) {
        int b = source.below(3);
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 3);
        below.insert(b);
        int r = source.rangeInclusive(-2, 2);
        ASSERT_GE(r, -2);
        ASSERT_LE(r, 2);
        inclusive.insert(r);
        // The float range may return its upper bound, while unit() must stay below 1.
        float f = source.rangeFloat(-5.0f, 5.0f);
        ASSERT_GE(f, -5.0f);
        ASSERT_LE(f, 5.0f);
        low = std::min(low, f);
        high = std::max(high, f);
        double u = source.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_EQ(below.size(), 3u);
    EXPECT_EQ(inclusive.size(), 5u);
    // The last 0.01 of a range 10 wide is hit about once in 1000 draws, so around 20 times here.
    EXPECT_LT(low, -4.99f);
    EXPECT_GT(high, 4.99f);
}

TEST(Random, DegenerateRanges) {
    engine::Random source(9);
    EXPECT_EQ(source.below(0), 0);
    EXPECT_EQ(source.below(-4), 0);
    EXPECT_EQ(source.below(1), 0);
    EXPECT_EQ(source.rangeInclusive(3, 3), 3);
    // With the bounds reversed, the first one is returned.
    EXPECT_EQ(source.rangeInclusive(5, 1), 5);
    EXPECT_EQ(source.rangeFloat(0.1f, 0.1f), 0.1f);
    // Any int is a valid result, so there is nothing to compare.
    int wide = source.rangeInclusive(INT32_MIN, INT32_MAX);  // span of 2^32 does not overflow
    (void)wide;
}

TEST(Random, ShuffleIsAPermutationAndFollowsTheSeed) {
    std::vector<int> items(20);
    std::iota(items.begin(), items.end(), 0);
    auto a = items, b = items;
    engine::Random(3).shuffle(a);
    engine::Random(3).shuffle(b);
    EXPECT_EQ(a, b);
    // Checked before sorting, which puts a back into its starting order.
    EXPECT_NE(a, items);
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, items);
}

TEST(Random, EngineWideSourceCanBeSeeded) {
    engine::randomSource().reseed(11);
    int first = engine::randomSource().below(1000000);
    // Reaches the same generator as the calls around it, so the next draw repeats.
    engine::randomSource().reseed(11);
    EXPECT_EQ(engine::randomSource().below(1000000), first);
}

}  // namespace
