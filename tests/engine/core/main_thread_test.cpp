/*
 * Checks the hand-off between threads: the MainThread work queue, the ResultSlot that carries one
 * value across, and the OutsideWork ticket count. The queue and the count are static and outlive a
 * single test. The tests therefore empty the queue behind them and compare ticket counts with a
 * value read at the start.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/main_thread.h"
#include "engine/core/outside_work.h"
#include "engine/core/result_slot.h"

using namespace engine;

namespace {

TEST(MainThreadTest, WorkFromManyThreadsRunsOnceInPostOrderPerThread) {
    MainThread::markCurrent();
    constexpr int kTHREADS = 8;
    constexpr int kITEMS = 2000;
    // Needs no lock: workers only post, and the vectors are filled by the posted work, which runs
    // in drain() on this thread.
    std::vector<std::vector<int>> seen(kTHREADS);
    std::atomic<bool> ranOnMain{true};
    std::vector<std::thread> workers;
    for (int t = 0; t < kTHREADS; ++t) {
        workers.emplace_back([t, &seen, &ranOnMain] {
            for (int i = 0; i < kITEMS; ++i) {
                MainThread::post([t, i, &seen, &ranOnMain] {
                    if (!MainThread::isCurrent())
                        ranOnMain = false;
                    seen[t].push_back(i);
                });
            }
        });
    }
    size_t total = 0;
    // Drain while the workers are still posting, as the frame loop does.
    while (total < kTHREADS * kITEMS) {
        // drain() returns the number of items it ran, so the loop ends once 8 x 2000 = 16000 have
        // run.
        total += MainThread::drain();
        std::this_thread::yield();
    }
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(MainThread::drain(), 0u);
    EXPECT_TRUE(ranOnMain);
    for (int t = 0; t < kTHREADS; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kITEMS));
        // Order is checked within one worker's items only; how the workers interleave is left
        // open.
        for (int i = 0; i < kITEMS; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadTest, WorkPostedWhileDrainingRunsInTheNextDrain) {
    std::vector<int> order;
    MainThread::post([&] {
        order.push_back(1);
        // A drain runs only what was queued when it began, so this inner item waits: the first
        // drain returns 2 and the second 1.
        MainThread::post([&] { order.push_back(3); });
    });
    MainThread::post([&] { order.push_back(2); });
    EXPECT_EQ(MainThread::drain(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(MainThread::drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(ResultSlotTest, WorkerWritesMainThreadTakesOnce) {
    ResultSlot<std::string> slot;
    EXPECT_FALSE(slot.take());
    // The worker sets its own copy of the slot and the value appears in the original, so copies
    // share one result.
    std::thread worker([copy = slot] { copy.set("done"); });
    worker.join();
    EXPECT_TRUE(slot.ready());
    EXPECT_EQ(slot.take(), "done");
    EXPECT_FALSE(slot.ready());
}

}  // namespace

TEST(OutsideWorkTest, ATicketCountsUntilReleasedOrGoneAndMovesWithItsWork) {
    // Baseline, as the count is shared by the whole process.
    const std::size_t before = engine::OutsideWork::pending();
    {
        engine::OutsideWork::Ticket first;
        engine::OutsideWork::Ticket second;
        EXPECT_EQ(engine::OutsideWork::pending(), before + 2);
        first.release();
        first.release();  // twice counts once
        EXPECT_EQ(engine::OutsideWork::pending(), before + 1);
        engine::OutsideWork::Ticket moved = std::move(second);
        EXPECT_EQ(engine::OutsideWork::pending(), before + 1) << "a move carries the count, never doubles it";
        // The new ticket briefly raises the count to before + 2, then the assignment releases the
        // old one and brings it back to before + 1.
        moved = engine::OutsideWork::Ticket();  // the old one is released by the assignment
        EXPECT_EQ(engine::OutsideWork::pending(), before + 1);
    }
    EXPECT_EQ(engine::OutsideWork::pending(), before);
}

TEST(MainThreadTest, WaitingForAPostEndsWhenWorkIsQueued) {
    // Leftover work from another test would make the first wait return true at once.
    engine::MainThread::discardPending();
    EXPECT_FALSE(engine::MainThread::waitForPost(0.001)) << "nothing queued: the time-out";
    engine::MainThread::post([] {});
    EXPECT_TRUE(engine::MainThread::waitForPost(60.0)) << "already queued: no wait";
    engine::MainThread::discardPending();
    std::thread poster([] { engine::MainThread::post([] {}); });
    // The post may land before or during the wait, and both must return true. The 60 seconds are
    // only an upper limit.
    EXPECT_TRUE(engine::MainThread::waitForPost(60.0));
    poster.join();
    // Waiting does not consume the item, so it is still there to be drained.
    EXPECT_EQ(engine::MainThread::drain(), 1u);
}
