// A database made by an older version opens with the current answers index, keeps its rows and records the
// current schema version.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "backend/store/schema.h"
#include "backend/store/store.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

int64_t scalar(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    int64_t n = stmt && sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

int64_t indexCount(const std::string& path, const std::string& name) {
    const std::string sql =
        "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = '" + name + "'";
    return scalar(path, sql.c_str());
}

struct OlderFile {
    const char* m_Name;
    const char* m_Downgrade;  // turns a current file into what that version made
};

class SqliteMigration : public ::testing::TestWithParam<OlderFile> {};

TEST_P(SqliteMigration, OpensWithTheAnswersIndexByAgeAndKeepsItsRows) {
    TempDir dir;
    const std::string path = (dir.path() / "old.db").string();
    {
        auto store = openStore("sqlite:" + path, 1, 5000);
        ASSERT_TRUE(store && store->migrate());
        ASSERT_TRUE(store->transact([](UserTransaction& tx) {
            UserRow row;
            row.m_Uid = "u1";
            row.m_Record = "{\"DT\":7}";
            row.m_Server = "{}";
            bool ok = tx.insertUser(row) && tx.storeAnswer("u1", "f1", 100, "{\"A\":1}") &&
                      tx.insertToken("h1", {"u1", "id", "fam", 5000}) && tx.audit("u1", 100, "grant", "old");
            return ok ? TxResult::Commit : TxResult::Rollback;
        }));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, GetParam().m_Downgrade, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(indexCount(path, "answers_expiry"), 0);

    // Twice: the second start finds the file current and changes nothing.
    for (int start = 0; start < 2; ++start) {
        auto store = openStore("sqlite:" + path, 1, 5000);
        ASSERT_TRUE(store && store->migrate());
        EXPECT_EQ(indexCount(path, "answers_expiry"), 1);
        EXPECT_EQ(indexCount(path, "answers_created"), 0);
        EXPECT_EQ(scalar(path, "SELECT version FROM schema_version"), kSQLITE_SCHEMA_VERSION);
        std::optional<std::string> answer;
        std::optional<UserRow> user;
        std::optional<TokenRow> token;
        std::vector<AuditRow> audit;
        ASSERT_TRUE(store->read([&](UserTransaction& tx) {
            answer = tx.findAnswer("u1", "f1", 0);
            user = tx.loadUser("u1");
            token = tx.findToken("h1");
            audit = tx.listAudit("u1", 10);
        }));
        EXPECT_EQ(answer, "{\"A\":1}");
        ASSERT_TRUE(user);
        EXPECT_EQ(user->m_Record, "{\"DT\":7}");
        ASSERT_TRUE(token);
        EXPECT_EQ(token->m_Family, "fam");
        ASSERT_EQ(audit.size(), 1u);
        EXPECT_EQ(audit[0].m_Detail, "old");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, SqliteMigration,
    ::testing::Values(
        // Version 1: no index to find old answers by.
        OlderFile{"NoAnswersIndex", "DROP INDEX answers_expiry; UPDATE schema_version SET version = 1"},
        // Version 2: each player's answers pruned on its writes, by (uid, created).
        OlderFile{"AnswersByPlayer",
                  "DROP INDEX answers_expiry; CREATE INDEX answers_created ON answers (uid, created); "
                  "UPDATE schema_version SET version = 2"}),
    [](const auto& info) { return std::string(info.param.m_Name); });

}  // namespace
}  // namespace backend::testing
