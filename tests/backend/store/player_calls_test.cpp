// A player's calls on both stores: a burst sent at once is applied one at a time, each exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "tests/backend/support/store_param.h"

namespace backend::testing {
namespace {

constexpr int kBURST = 1000;
constexpr int kHINT = 201;  // story/8 takes one

TEST_P(StoreContract, ABurstOfOnePlayersCallsIsAppliedOnceEachInTurn) {
    // One player's calls each wait for their own durable commit, one after another: the last of the burst
    // waits for all the others, longer than the usual deadline.
    TestWorld world(freshDatabase(), {{"newAccountGrants", {{{"ITEM_CODE", kHINT}, {"QTY", 2 * kBURST}}}},
                                      {"server", {{"deadlineMs", 600000}}}});
    Player p(world);
    ASSERT_EQ(p.qty(kHINT), 2 * kBURST);
    std::vector<int64_t> hintsAfter(kBURST, -1);
    std::vector<int64_t> versions(kBURST, -1);
    const int auditBefore = world.auditCount(p.m_Uid);
    std::vector<std::thread> calls;
    for (int i = 0; i < kBURST; ++i) {
        // Each request differs ("SEQ"), so none is taken for a retry of another.
        std::string data = engine::json::dump(Value(engine::json::dump(p.envelope(8, {{"SEQ", i}}))));
        calls.emplace_back([&, i, data] {
            CallResponse r = p.raw("story", data, p.m_Session);
            auto answer = engine::json::parse(r.m_Result);
            if (r.m_HttpStatus != 200 || !answer || !answer->contains("ITEM"))
                return;
            hintsAfter[i] = (*answer)["ITEM"][std::to_string(kHINT)].value("QTY", int64_t{-1});
            versions[i] = answer->value("DT", int64_t{-1});
        });
    }
    for (auto& t : calls)
        t.join();
    // Applied one after another: every call saw the one before it, so the counts answered are exactly 1999
    // down to 1000, and the record versions all differ.
    std::vector<int64_t> seen = hintsAfter;
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < kBURST; ++i)
        ASSERT_EQ(seen[i], kBURST + i) << "the hints left after the " << (kBURST - i) << "th use";
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(std::adjacent_find(versions.begin(), versions.end()), versions.end())
        << "two calls shared a version";
    Value stored = world.storedRecord(p.m_Uid);
    EXPECT_EQ(stored["ITEM"][std::to_string(kHINT)]["QTY"], kBURST) << "taken once per call";
    EXPECT_EQ(world.auditCount(p.m_Uid), auditBefore + kBURST) << "one audit line per call";
}

}  // namespace
}  // namespace backend::testing
