/*
 * Checks that BandWorkers::runTogether runs a job once on the caller and once on each helper, and
 * returns only when all runs are done. The tests read their results straight after the call, with
 * no other waiting.
 */
#include "engine/gfx/band_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace engine::gfx {
namespace {

TEST(BandWorkersTest, EveryRoundRunsOnTheCallerAndEachHelperOnce) {
    BandWorkers workers;
    // Rounds with more, fewer and again more helpers than the threads kept so far.
    for (int round = 0; round < 300; ++round) {
        // Cycles through 1, 2, 3 and back to 1.
        const int helpers = 1 + (round * 7) % 3;
        std::atomic<int> runs{0};
        workers.runTogether(helpers, [&] { ++runs; });
        ASSERT_EQ(runs.load(), helpers + 1) << "round " << round;
    }
}

TEST(BandWorkersTest, SharedOutPiecesAreEachDoneOnceOnSeveralThreads) {
    BandWorkers workers;
    constexpr int kPIECES = 64;
    std::atomic<int> next{0};
    std::atomic<int> done[kPIECES] = {};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    workers.runTogether(3, [&] {
        {
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        }
        // The atomic increment hands each index to one thread, and an index of 64 or more ends the
        // loop. A thread that comes too late for a piece has already recorded its id.
        for (int i = next++; i < kPIECES; i = next++) {
            ++done[i];
        }
    });
    for (int i = 0; i < kPIECES; ++i) {
        EXPECT_EQ(done[i].load(), 1) << "piece " << i;
    }
    EXPECT_EQ(threads.size(), 4u);
    EXPECT_TRUE(threads.count(std::this_thread::get_id()));
}

TEST(BandWorkersTest, NoHelpersRunsTheJobHereOnly) {
    BandWorkers workers;
    std::thread::id ranOn;
    workers.runTogether(0, [&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace engine::gfx
