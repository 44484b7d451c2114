// The SQLite writer does not wait for the disk: it commits a batch and goes on while the sync thread syncs
// the log. A call is still answered only once its batch is durable, although readers already see it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/backend/store/failing_sync_vfs.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

constexpr int kGOODS_ROW = 6;

class PipelinedSync : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(registerFailingSyncVfs()); }
    void TearDown() override { holdSyncs(false); }
    std::string address() const {
        return "sqlite:file:" + (m_Dir.path() / "game.db").string() + "?vfs=failsync";
    }
    // The player's row as a reader connection sees it (TestWorld::snapshot goes through the writer).
    static std::string readRow(TestWorld& world, const std::string& uid) {
        std::string row;
        world.store().read([&](UserTransaction& tx) {
            if (auto user = tx.loadUser(uid))
                row = user->m_Record + user->m_Server;
        });
        return row;
    }
    // Waits (a bounded while) until `seen` holds; false if it never did.
    template <class Seen>
    static bool eventually(Seen&& seen) {
        for (int i = 0; i < 10000; ++i) {
            if (seen())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    TempDir m_Dir;
};

TEST_F(PipelinedSync, ACallIsAnsweredOnlyOnceTheSyncCoveringItsBatchEnded) {
    TestWorld world(address());
    Player first(world);
    const std::string firstBefore = readRow(world, first.m_Uid);

    const std::string purchase =
        engine::json::dump(Value(engine::json::dump(first.envelope(1, {{"INDEX", kGOODS_ROW}}))));
    holdSyncs(true);
    std::atomic<int> status{0};
    std::thread call([&] { status = first.raw("shop", purchase, first.m_Session).m_HttpStatus; });
    // The writer committed the purchase without waiting for the held sync: readers see it.
    const bool seen = eventually([&] { return readRow(world, first.m_Uid) != firstBefore; });
    const int answeredMeanwhile = status.load();
    holdSyncs(false);
    call.join();
    EXPECT_TRUE(seen) << "the purchase was not committed while its sync was held";
    EXPECT_EQ(answeredMeanwhile, 0) << "the purchase was answered before it was durable";
    EXPECT_EQ(status.load(), 200);
}

}  // namespace
}  // namespace backend::testing
