// A database made before the answers index existed gets it on the next start, and keeps its rows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "backend/store/store.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

int indexCount(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'answers_created'",
                       -1, &stmt, nullptr);
    int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

TEST(SqliteMigration, AnOlderDatabaseGetsTheAnswersIndexAndKeepsItsAnswers) {
    TempDir dir;
    const std::string path = (dir.path() / "old.db").string();
    {
        auto store = openStore("sqlite:" + path, 1, 5000);
        ASSERT_TRUE(store && store->migrate());
        ASSERT_TRUE(store->transact([](UserTransaction& tx) {
            return tx.storeAnswer("u1", "f1", 100, "{\"A\":1}") ? TxResult::Commit : TxResult::Rollback;
        }));
    }
    // As a database of schema version 1 was: no index by (uid, created).
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP INDEX answers_created; UPDATE schema_version SET version = 1", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(indexCount(path), 0);

    auto store = openStore("sqlite:" + path, 1, 5000);
    ASSERT_TRUE(store && store->migrate());
    EXPECT_EQ(indexCount(path), 1);
    std::optional<std::string> answer;
    store->read([&](UserTransaction& tx) { answer = tx.findAnswer("u1", "f1", 0); });
    EXPECT_EQ(answer, "{\"A\":1}");
}

}  // namespace
}  // namespace backend::testing
