// The age pruning of stored answers: only answers past their keep time, counted from the newest answer
// stored, go; the oldest first, a bounded number per pass.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "backend/store/schema.h"
#include "backend/store/sqlite_connection.h"
#include "backend/store/sqlite_transaction.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

constexpr int64_t kKEEP = SqliteTransaction::kANSWER_KEEP_MS;
constexpr int64_t kNOW = 1'800'000'000'000;

class SqliteAnswerPruning : public ::testing::Test {
protected:
    void SetUp() override {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_Dir.path() / "answers.db").string().c_str(), &db), SQLITE_OK);
        m_Db = std::make_unique<SqliteConnection>(db);
        for (const auto& sql :
             schemaStatements("INTEGER", "INTEGER PRIMARY KEY AUTOINCREMENT", AnswerPruning::ByAge))
            ASSERT_TRUE(m_Db->exec(sql.c_str()));
    }
    void store(const std::string& uid, const std::string& fingerprint, int64_t created) {
        SqliteTransaction tx(*m_Db);
        ASSERT_TRUE(tx.storeAnswer(uid, fingerprint, created, "{}"));
    }
    bool kept(const std::string& uid, const std::string& fingerprint) {
        SqliteTransaction tx(*m_Db);
        return tx.findAnswer(uid, fingerprint, 0).has_value();
    }
    std::optional<int> prune(int limit) {
        SqliteTransaction tx(*m_Db);
        return tx.pruneAnswers(limit);
    }

    TempDir m_Dir;
    std::unique_ptr<SqliteConnection> m_Db;
};

TEST_F(SqliteAnswerPruning, RemovesOnlyAnswersPastTheirKeepTimeOfEveryPlayer) {
    store("a", "expired", kNOW - kKEEP - 1);
    store("b", "expired", kNOW - kKEEP - 5000);
    store("a", "edge", kNOW - kKEEP);
    store("b", "recent", kNOW - 1000);
    store("c", "now", kNOW);
    EXPECT_EQ(prune(100), 2);
    EXPECT_FALSE(kept("a", "expired"));
    EXPECT_FALSE(kept("b", "expired"));
    EXPECT_TRUE(kept("a", "edge"));
    EXPECT_TRUE(kept("b", "recent"));
    EXPECT_TRUE(kept("c", "now"));
    EXPECT_EQ(prune(100), 0);
}

TEST_F(SqliteAnswerPruning, APassTakesTheOldestFirstAndNoMoreThanItsLimit) {
    for (int i = 0; i < 5; ++i)
        store("a", "old-" + std::to_string(i), kNOW - kKEEP - 100 + i);
    store("a", "now", kNOW);
    EXPECT_EQ(prune(2), 2);
    EXPECT_FALSE(kept("a", "old-0"));
    EXPECT_FALSE(kept("a", "old-1"));
    EXPECT_TRUE(kept("a", "old-2"));
    EXPECT_EQ(prune(10), 3);
    EXPECT_TRUE(kept("a", "now"));
}

}  // namespace
}  // namespace backend::testing
