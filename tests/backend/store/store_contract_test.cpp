// What every store promises, on both databases: migrations that can run again, whole-or-nothing
// transactions, the row lock that keeps two servers from losing an update, and single-use refresh tokens.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "backend/auth/auth_service.h"
#include "backend/store/store.h"
#include "tests/backend/support/store_param.h"

namespace backend::testing {
namespace {

// Reads inside a transaction that rolls back, so checking a test's result cannot change it. The
// row is assigned to a variable outside the body and outlives the transaction; it stays empty when
// no such user is found.
std::optional<UserRow> readUser(Store& store, const std::string& uid) {
    std::optional<UserRow> out;
    store.transact([&](UserTransaction& tx) {
        out = tx.loadUser(uid);
        return TxResult::Rollback;
    });
    return out;
}

TEST_P(StoreContract, MigrationRunsAgainAndKeepsTheData) {
    const std::string db = freshDatabase();
    auto store = openStore(db, 2, 5000);
    ASSERT_TRUE(store && store->migrate());
    ASSERT_TRUE(store->transact([](UserTransaction& tx) {
        return tx.insertUser(userRow("u1", "{\"A\":1}")) ? TxResult::Commit : TxResult::Rollback;
    }));
    auto second = openStore(db, 2, 5000);  // another server starting on the same database
    // The second store migrates a database that already has the tables and a user, as a restarted
    // or added server would. The line after repeats it on the store that migrated first.
    ASSERT_TRUE(second && second->migrate());
    EXPECT_TRUE(store->migrate());
    auto row = readUser(*second, "u1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->m_Record, "{\"A\":1}");
    EXPECT_EQ(row->m_State, "active");
}

TEST_P(StoreContract, ATransactionIsWholeOrNothing) {
    auto store = openStore(freshDatabase(), 2, 5000);
    ASSERT_TRUE(store && store->migrate());
    // This committed row is the baseline: its key is the one repeated below, and its record must
    // still be "{}" at the end.
    ASSERT_TRUE(store->transact([](UserTransaction& tx) {
        return tx.insertUser(userRow("u1", "{}")) ? TxResult::Commit : TxResult::Rollback;
    }));
    // A body that asks for a rollback leaves nothing behind.
    EXPECT_TRUE(store->transact([](UserTransaction& tx) {
        // The audit entry goes under u1, who exists, so the later listing for u1 would show it if
        // the rollback missed it. transact still returns true here, because a rollback the body
        // asked for is not a failure.
        tx.audit("u1", 5, "grant", "rolled back");
        tx.insertUser(userRow("u2", "{}"));
        return TxResult::Rollback;
    }));
    // A failing statement (a repeated key) fails the call, even when the body goes on and asks to commit.
    EXPECT_FALSE(store->transact([](UserTransaction& tx) {
        // Written before the failing insert, so it shows whether statements that had already
        // succeeded are undone together with the one that failed.
        tx.audit("u1", 6, "grant", "before the failure");
        tx.insertUser(userRow("u1", "{\"again\":1}"));
        return TxResult::Commit;
    }));
    EXPECT_FALSE(readUser(*store, "u2"));
    EXPECT_EQ(readUser(*store, "u1")->m_Record, "{}");
    store->transact([](UserTransaction& tx) {
        // Both entries above were for u1 and the limit of 10 has room for them, so an empty list
        // means neither transaction left its entry.
        EXPECT_TRUE(tx.listAudit("u1", 10).empty());
        return TxResult::Rollback;
    });
    // The store keeps working after the failure.
    EXPECT_TRUE(store->transact([](UserTransaction& tx) {
        return tx.insertUser(userRow("u3", "{}")) ? TxResult::Commit : TxResult::Rollback;
    }));
}

TEST_P(StoreContract, StoredAnswersAreFoundWithinTheirWindowAndReplaced) {
    auto store = openStore(freshDatabase(), 1, 5000);
    ASSERT_TRUE(store && store->migrate());
    ASSERT_TRUE(store->transact([](UserTransaction& tx) {
        return tx.storeAnswer("u1", "fp", 1000, "first") ? TxResult::Commit : TxResult::Rollback;
    }));
    ASSERT_TRUE(store->transact([](UserTransaction& tx) {
        // Same user and same fingerprint key as the first answer, with a later time: the store
        // must accept the repeat and replace the text, not fail on a duplicate.
        return tx.storeAnswer("u1", "fp", 2000, "second") ? TxResult::Commit : TxResult::Rollback;
    }));
    store->transact([](UserTransaction& tx) {
        // The last argument is the oldest time still accepted. The stored time is now 2000, so
        // 1500 finds "second", while 2001 finds nothing.
        EXPECT_EQ(tx.findAnswer("u1", "fp", 1500), "second");
        EXPECT_EQ(tx.findAnswer("u1", "fp", 2001), std::nullopt) << "older than the window";
        EXPECT_EQ(tx.findAnswer("u2", "fp", 0), std::nullopt) << "another user's answer";
        return TxResult::Rollback;
    });
}

// Threads on two store objects (two servers) add to one record: without the row lock some additions are lost.
TEST_P(StoreContract, TheRowLockKeepsEveryUpdateAcrossTwoServers) {
    const std::string db = freshDatabase();
    auto a = openStore(db, 4, 10000);
    auto b = openStore(db, 4, 10000);
    // Only one store migrates: both are open on the same database, so the tables serve the two of
    // them.
    ASSERT_TRUE(a && b && a->migrate());
    ASSERT_TRUE(a->transact([](UserTransaction& tx) {
        return tx.insertUser(userRow("u1", "0")) ? TxResult::Commit : TxResult::Rollback;
    }));
    constexpr int kTHREADS = 8, kADDS = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kTHREADS; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The rest is
        // captured by reference, which holds because every thread is joined before the test
        // returns.
        threads.emplace_back([&, t] {
            // Odd threads use one store and even threads the other, four each, so updates compete
            // both within a store and between the two.
            Store& store = t % 2 ? *a : *b;
            for (int i = 0; i < kADDS; ++i) {
                bool ok = store.transact([](UserTransaction& tx) {
                    auto row = tx.loadUser("u1");
                    if (!row)
                        return TxResult::Rollback;
                    std::this_thread::yield();  // widen the window between read and write
                    // The new value depends on the one read above. If two transactions could both
                    // read 7, both would write 8 and one addition would vanish.
                    row->m_Record = std::to_string(std::stoi(row->m_Record) + 1);
                    return tx.updateUser(*row) ? TxResult::Commit : TxResult::Rollback;
                });
                if (!ok)
                    ++failures;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // The total is what proves the lock: 8 threads times 25 additions from a start of 0 must give
    // 200, and a lost update leaves it lower even when no call reported a failure.
    EXPECT_EQ(readUser(*a, "u1")->m_Record, std::to_string(kTHREADS * kADDS));
}

TEST_P(StoreContract, ARefreshTokenUsedTwiceAtOnceGivesOnePair) {
    const std::string db = freshDatabase();
    auto a = openStore(db, 4, 10000);
    auto b = openStore(db, 4, 10000);
    ASSERT_TRUE(a && b && a->migrate());
    AuthService authA(*a, AuthSettings{}), authB(*b, AuthSettings{});
    // Each round signs up a new user and races a new token. Several rounds give the two threads
    // more chances to really overlap.
    for (int round = 0; round < 5; ++round) {
        auto tokens = authA.signUpAnonymous(1000);
        ASSERT_TRUE(tokens);
        std::atomic<int> issued{0};
        // Both threads present the same refresh token at the same time, each through its own
        // service and store, so only the shared database can decide which one wins.
        std::thread first([&] { issued += authA.refresh(tokens->m_RefreshToken, 2000) ? 1 : 0; });
        std::thread second([&] { issued += authB.refresh(tokens->m_RefreshToken, 2000) ? 1 : 0; });
        first.join();
        second.join();
        // Two would mean the token was spent twice, and zero that the competing calls cancelled
        // each other out.
        EXPECT_EQ(issued.load(), 1) << "round " << round;
    }
}

}  // namespace
}  // namespace backend::testing
