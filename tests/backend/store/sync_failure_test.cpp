// A SQLite database that stops syncing: every call of the batch that could not be made durable fails as a
// storage fault, none is answered as done, nothing of it is kept, and the server goes on once the disk does.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "backend/store/sqlite_gathering_vfs.h"
#include "tests/backend/store/failing_sync_vfs.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

constexpr int kGOODS_ROW = 6;

// The failing disk alone, and under the layer that gathers the writer's WAL writes (which must not let a
// write or sync that failed pass as done).
enum class Layers { FailingDisk, GatheredOnFailingDisk };

class SyncFailure : public ::testing::TestWithParam<Layers> {
protected:
    void SetUp() override { ASSERT_TRUE(registerFailingSyncVfs()); }
    void TearDown() override { setSyncFails(false); }
    std::string vfs() const {
        return GetParam() == Layers::FailingDisk ? std::string("failsync") : gatheringVfs("failsync");
    }
    TempDir m_Dir;
};

TEST_P(SyncFailure, NoCallOfAFailedBatchIsAnsweredAsDone) {
    ASSERT_FALSE(vfs().empty());
    TestWorld world("sqlite:file:" + (m_Dir.path() / "game.db").string() + "?vfs=" + vfs());
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 8; ++i)
        players.push_back(std::make_unique<Player>(world));
    std::vector<std::string> before;
    for (const auto& p : players)
        before.push_back(world.snapshot(p->m_Uid));

    setSyncFails(true);
    std::vector<int> statuses(players.size(), 0);
    std::vector<std::thread> calls;
    for (size_t i = 0; i < players.size(); ++i)
        calls.emplace_back([&, i] {
            Player& p = *players[i];
            std::string data =
                engine::json::dump(Value(engine::json::dump(p.envelope(1, {{"INDEX", kGOODS_ROW}}))));
            statuses[i] = p.raw("shop", data, p.m_Session).m_HttpStatus;
        });
    for (auto& t : calls)
        t.join();
    setSyncFails(false);

    for (size_t i = 0; i < players.size(); ++i) {
        EXPECT_EQ(statuses[i], 503) << "player " << i << " got an answer its purchase was not durable for";
        EXPECT_EQ(world.snapshot(players[i]->m_Uid), before[i]) << "player " << i << "'s record changed";
    }
    // Once the disk syncs again, the same purchase goes through.
    Value bought = players[0]->call("shop", 1, {{"INDEX", kGOODS_ROW}});
    EXPECT_TRUE(bought.contains("MAIL")) << bought.dump();
}

INSTANTIATE_TEST_SUITE_P(Vfs, SyncFailure,
                         ::testing::Values(Layers::FailingDisk, Layers::GatheredOnFailingDisk),
                         [](const auto& info) {
                             return info.param == Layers::FailingDisk ? "FailingDisk"
                                                                      : "GatheredOnFailingDisk";
                         });

}  // namespace
}  // namespace backend::testing
