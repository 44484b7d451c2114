// A player's call's writes on both stores: kept all together with the texts as written, or, when another
// server changed the row after the call read it, not at all and the call run again on the newer row.
#include <gtest/gtest.h>

#include <algorithm>

#include "backend/store/store.h"
#include "tests/backend/support/store_param.h"

namespace backend::testing {
namespace {

bool insert(Store& store, const std::string& uid, const std::string& record) {
    return store.transact([&](UserTransaction& tx) {
        return tx.insertUser(userRow(uid, record)) ? TxResult::Commit : TxResult::Rollback;
    });
}

struct Stored {
    std::optional<UserRow> m_Row;
    std::optional<std::string> m_Answer;
    std::vector<AuditRow> m_Audit;  // oldest first
};

Stored stored(Store& store, const std::string& uid, const std::string& fingerprint) {
    Stored out;
    store.read([&](UserTransaction& tx) {
        out.m_Row = tx.loadUserWithAnswer(uid, fingerprint, 0, out.m_Answer);
        out.m_Audit = tx.listAudit(uid, 100);
        std::reverse(out.m_Audit.begin(), out.m_Audit.end());
    });
    return out;
}

// Texts a statement's parameters or an array's elements could mangle.
const std::vector<std::string> kAWKWARD = {
    "plain", "quote \" and \\ backslash", "{braces, commas}", "", "NULL", "한국어 줄\n바꿈"};

struct WriteSet {
    const char* m_Name;
    bool m_AuditOfAnother;  // one audit line names another player
    bool m_InsertsAnother;  // the call also makes another player's row
};

TEST_P(StoreContract, EveryWriteOfACallIsKeptAsWritten) {
    const std::vector<WriteSet> kSETS = {
        {"one player's update, answer and audit", false, false},
        {"an audit line of another player", true, false},
        {"another player's new row", false, true},
    };
    for (const WriteSet& set : kSETS) {
        SCOPED_TRACE(set.m_Name);
        auto store = openStore(freshDatabase(), 2, 5000);
        ASSERT_TRUE(store && store->migrate());
        ASSERT_TRUE(insert(*store, "u1", "{\"N\":0}"));
        ASSERT_TRUE(store->transactUser("u1", [&](UserTransaction& tx) {
            std::optional<std::string> earlier;
            auto row = tx.loadUserWithAnswer("u1", "fp", 0, earlier);
            EXPECT_FALSE(earlier);
            if (!row)
                return TxResult::Rollback;
            row->m_Record = "{\"N\":1,\"T\":\"" + kAWKWARD[1] + "\"}";
            row->m_Server = kAWKWARD[5];
            tx.updateUser(*row);
            tx.storeAnswer("u1", "fp", 5000, kAWKWARD[2]);
            for (size_t i = 0; i < kAWKWARD.size(); ++i)
                tx.audit("u1", 5000 + static_cast<int64_t>(i), kAWKWARD[i],
                         kAWKWARD[kAWKWARD.size() - 1 - i]);
            if (set.m_AuditOfAnother)
                tx.audit("u2", 5000, "grant", "to another");
            if (set.m_InsertsAnother)
                tx.insertUser(userRow("u3", "{}"));
            return TxResult::Commit;
        }));
        Stored after = stored(*store, "u1", "fp");
        ASSERT_TRUE(after.m_Row);
        EXPECT_EQ(after.m_Row->m_Record, "{\"N\":1,\"T\":\"" + kAWKWARD[1] + "\"}");
        EXPECT_EQ(after.m_Row->m_Server, kAWKWARD[5]);
        EXPECT_EQ(after.m_Answer, kAWKWARD[2]);
        ASSERT_EQ(after.m_Audit.size(), kAWKWARD.size());
        for (size_t i = 0; i < kAWKWARD.size(); ++i) {
            EXPECT_EQ(after.m_Audit[i].m_Dt, 5000 + static_cast<int64_t>(i));
            EXPECT_EQ(after.m_Audit[i].m_Op, kAWKWARD[i]);
            EXPECT_EQ(after.m_Audit[i].m_Detail, kAWKWARD[kAWKWARD.size() - 1 - i]);
        }
        EXPECT_EQ(stored(*store, "u2", "fp").m_Audit.size(), set.m_AuditOfAnother ? 1u : 0u);
        EXPECT_EQ(stored(*store, "u3", "fp").m_Row.has_value(), set.m_InsertsAnother);
    }
}

// Another server changes the player's row while the call runs: the call's first writes are dropped whole (no
// answer, no audit line of them) and it runs again on the row as the other server left it.
TEST_P(StoreContract, ACallThatReadAChangedRowRunsAgainAndKeepsOnlyItsLastWrites) {
    const std::string db = freshDatabase();
    auto a = openStore(db, 2, 5000);
    auto b = openStore(db, 2, 5000);
    ASSERT_TRUE(a && b && a->migrate());
    ASSERT_TRUE(insert(*a, "u1", "0"));
    int runs = 0;
    ASSERT_TRUE(a->transactUser("u1", [&](UserTransaction& tx) {
        ++runs;
        auto row = tx.loadUser("u1");
        if (!row)
            return TxResult::Rollback;
        if (runs == 1) {
            // The other server's change lands between this call's read and its write.
            EXPECT_TRUE(b->transact([](UserTransaction& other) {
                auto current = other.loadUser("u1");
                current->m_Record = std::to_string(std::stoi(current->m_Record) + 10);
                return other.updateUser(*current) ? TxResult::Commit : TxResult::Rollback;
            }));
        }
        row->m_Record = std::to_string(std::stoi(row->m_Record) + 1);
        tx.updateUser(*row);
        tx.storeAnswer("u1", "fp", 5000, "run " + std::to_string(runs));
        tx.audit("u1", 5000, "add", "run " + std::to_string(runs));
        return TxResult::Commit;
    }));
    EXPECT_EQ(runs, 2);
    Stored after = stored(*a, "u1", "fp");
    ASSERT_TRUE(after.m_Row);
    EXPECT_EQ(after.m_Row->m_Record, "11") << "both changes kept";
    EXPECT_EQ(after.m_Answer, "run 2");
    ASSERT_EQ(after.m_Audit.size(), 1u);
    EXPECT_EQ(after.m_Audit[0].m_Detail, "run 2");
}

TEST_P(StoreContract, TheRowComesWithTheAnswerOfItsWindowOnly) {
    auto store = openStore(freshDatabase(), 1, 5000);
    ASSERT_TRUE(store && store->migrate());
    ASSERT_TRUE(insert(*store, "u1", "{}"));
    ASSERT_TRUE(store->transact([](UserTransaction& tx) {
        return tx.storeAnswer("u1", "fp", 2000, "kept") && tx.storeAnswer("u2", "fp", 2000, "no row")
                   ? TxResult::Commit
                   : TxResult::Rollback;
    }));
    struct Case {
        const char* m_Uid;
        const char* m_Fingerprint;
        int64_t m_NotBefore;
        bool m_HasRow;
        std::optional<std::string> m_Answer;
    };
    const Case kCASES[] = {
        {"u1", "fp", 1500, true, "kept"},
        {"u1", "fp", 2001, true, std::nullopt},
        {"u1", "other", 0, true, std::nullopt},
        {"u2", "fp", 0, false, std::nullopt},
    };
    for (const Case& c : kCASES) {
        SCOPED_TRACE(std::string(c.m_Uid) + " " + c.m_Fingerprint + " " + std::to_string(c.m_NotBefore));
        // Both paths: the call's committed snapshot and the serial one.
        std::optional<UserRow> inCall, inSerial;
        std::optional<std::string> callAnswer = "unset", serialAnswer = "unset";
        store->transactUser(c.m_Uid, [&](UserTransaction& tx) {
            inCall = tx.loadUserWithAnswer(c.m_Uid, c.m_Fingerprint, c.m_NotBefore, callAnswer);
            return TxResult::Rollback;
        });
        store->transact([&](UserTransaction& tx) {
            inSerial = tx.loadUserWithAnswer(c.m_Uid, c.m_Fingerprint, c.m_NotBefore, serialAnswer);
            return TxResult::Rollback;
        });
        EXPECT_EQ(inCall.has_value(), c.m_HasRow);
        EXPECT_EQ(inSerial.has_value(), c.m_HasRow);
        EXPECT_EQ(callAnswer, c.m_Answer);
        EXPECT_EQ(serialAnswer, c.m_Answer);
    }
}

}  // namespace
}  // namespace backend::testing
