// A SQLite database whose disk fails under a batch of purchases. A failed write of the log fails the batch:
// no call is answered as done, nothing of it is kept, and the server goes on once the disk does. A failed
// sync leaves the disk's state unknown: the calls waiting on it fail, and so does every later write until
// the server restarts; after the restart each purchase is there at most once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "backend/store/sqlite_gathering_vfs.h"
#include "tests/backend/store/failing_sync_vfs.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

constexpr int kGOODS_ROW = 6;
constexpr int kPLAYERS = 8;
const char* const kGEMS = "200";

// The failing disk alone, and under the layer that gathers the writer's WAL writes (which must not let a
// write or sync that failed pass as done).
enum class Layers { FailingDisk, GatheredOnFailingDisk };
enum class Fault { LogWriteFails, SyncFails };

struct Case {
    Layers m_Layers;
    Fault m_Fault;
};

class DiskFailure : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(registerFailingSyncVfs());
        ASSERT_FALSE(vfs().empty());
    }
    void TearDown() override { switchFault(false); }
    std::string vfs() const {
        return GetParam().m_Layers == Layers::FailingDisk ? std::string("failsync")
                                                          : gatheringVfs("failsync");
    }
    std::string address() const {
        return "sqlite:file:" + (m_Dir.path() / "game.db").string() + "?vfs=" + vfs();
    }
    void switchFault(bool on) const {
        if (GetParam().m_Fault == Fault::SyncFails)
            setSyncFails(on);
        else
            setLogWritesFail(on);
    }
    static int buy(Player& p, int seq) {
        std::string data = engine::json::dump(
            Value(engine::json::dump(p.envelope(1, {{"INDEX", kGOODS_ROW}, {"SEQ", seq}}))));
        return p.raw("shop", data, p.m_Session).m_HttpStatus;
    }
    static int64_t gems(TestWorld& world, const std::string& uid) {
        return world.storedRecord(uid)["ITEM"][kGEMS].value("QTY", int64_t{0});
    }
    TempDir m_Dir;
};

TEST_P(DiskFailure, NoCallOfAFailedBatchIsAnsweredAsDone) {
    std::vector<std::string> uids;
    std::vector<std::string> before;
    std::vector<int64_t> gemsBefore;
    {
        TestWorld world(address());
        std::vector<std::unique_ptr<Player>> players;
        for (int i = 0; i < kPLAYERS; ++i) {
            players.push_back(std::make_unique<Player>(world));
            uids.push_back(players.back()->m_Uid);
            before.push_back(world.snapshot(uids.back()));
            gemsBefore.push_back(gems(world, uids.back()));
        }

        switchFault(true);
        std::vector<int> statuses(players.size(), 0);
        std::vector<std::thread> calls;
        for (size_t i = 0; i < players.size(); ++i)
            calls.emplace_back([&, i] { statuses[i] = buy(*players[i], 1); });
        for (auto& t : calls)
            t.join();
        switchFault(false);

        for (size_t i = 0; i < players.size(); ++i)
            EXPECT_EQ(statuses[i], 503)
                << "player " << i << " got an answer its purchase was not durable for";
        if (GetParam().m_Fault == Fault::LogWriteFails) {
            for (size_t i = 0; i < players.size(); ++i)
                EXPECT_EQ(world.snapshot(uids[i]), before[i]) << "player " << i << "'s record changed";
            // Once the disk takes writes again, the same purchase goes through.
            Value bought = players[0]->call("shop", 1, {{"INDEX", kGOODS_ROW}});
            EXPECT_TRUE(bought.contains("MAIL")) << bought.dump();
            return;
        }
        // The disk syncs again, but what it holds is unknown: no write is taken until a restart.
        EXPECT_EQ(buy(*players[0], 2), 503) << "a write was taken after a failed sync";
    }
    TestWorld restarted(address());
    Player fresh(restarted);
    const int64_t freshBefore = gems(restarted, fresh.m_Uid);
    Value bought = fresh.call("shop", 1, {{"INDEX", kGOODS_ROW}});
    ASSERT_TRUE(bought.contains("MAIL")) << "the restarted server takes writes again: " << bought.dump();
    const int64_t price = freshBefore - gems(restarted, fresh.m_Uid);
    for (size_t i = 0; i < uids.size(); ++i) {
        const int64_t now = gems(restarted, uids[i]);
        EXPECT_TRUE(now == gemsBefore[i] || now == gemsBefore[i] - price)
            << "player " << i << " had " << gemsBefore[i] << " gems, has " << now << " (a purchase costs "
            << price << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Disk, DiskFailure,
                         ::testing::Values(Case{Layers::FailingDisk, Fault::LogWriteFails},
                                           Case{Layers::GatheredOnFailingDisk, Fault::LogWriteFails},
                                           Case{Layers::FailingDisk, Fault::SyncFails},
                                           Case{Layers::GatheredOnFailingDisk, Fault::SyncFails}),
                         [](const auto& info) {
                             return std::string(info.param.m_Layers == Layers::FailingDisk ? "FailingDisk"
                                                                                           : "Gathered") +
                                    (info.param.m_Fault == Fault::SyncFails ? "SyncFails" : "LogWriteFails");
                         });

}  // namespace
}  // namespace backend::testing
