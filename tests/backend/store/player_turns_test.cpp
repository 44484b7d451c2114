// The turns of one player's calls follow their arrival; other players do not wait for them.
#include "backend/store/player_turns.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace backend {
namespace {

TEST(PlayerTurns, CallsOfOnePlayerRunInArrivalOrderAndOthersRunMeanwhile) {
    PlayerTurns turns;
    auto first = std::make_unique<PlayerTurns::Turn>(turns.enter("a"));
    first->wait();
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread> waiting;
    for (int i = 0; i < 200; ++i) {
        // The ticket is taken here, in this order; the thread may start running at any time after.
        waiting.emplace_back([&, i, turn = std::make_shared<PlayerTurns::Turn>(turns.enter("a"))] {
            turn->wait();
            std::lock_guard lock(mutex);
            order.push_back(i);
        });
    }
    {
        // Another player is not held up by the first one's line.
        PlayerTurns::Turn other = turns.enter("b");
        other.wait();
    }
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(order.empty()) << "a later call ran while the first was still running";
    }
    first.reset();
    for (auto& t : waiting)
        t.join();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(order[i], i);
}

}  // namespace
}  // namespace backend
