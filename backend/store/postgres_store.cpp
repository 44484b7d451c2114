// The only file that includes libpqxx: its exceptions end here and become failed results and log lines.
#include "backend/store/postgres_store.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pqxx/pqxx>
#include <vector>

#include "backend/store/buffered_transaction.h"
#include "backend/store/database_address.h"
#include "backend/store/player_turns.h"
#include "backend/store/postgres_call_writes.h"
#include "backend/store/schema.h"
#include "engine/core/log.h"

namespace backend {
namespace {

constexpr int64_t kANSWER_KEEP_MS = 48LL * 3600 * 1000;
// Any constant shared by every server on the database: migrations of servers starting at once take turns.
constexpr int64_t kMIGRATION_LOCK = 0x73746f7279;
// A call whose snapshot keeps going stale (another transaction keeps changing its row) gives up.
constexpr int kATTEMPTS = 5;

// Every statement the store runs, prepared once per connection. Values only ever travel as parameters.
const std::vector<std::pair<const char*, const char*>>& statements() {
    static const std::vector<std::pair<const char*, const char*>> kSTATEMENTS = {
        {"load_user",
         "SELECT uid, record, server, state, anonymous, created FROM users WHERE uid = $1 FOR UPDATE"},
        {"insert_user",
         "INSERT INTO users (uid, record, server, state, anonymous, created) VALUES ($1, $2, $3, $4, $5, "
         "$6)"},
        {"load_user_snapshot",
         "SELECT uid, record, server, state, anonymous, created FROM users WHERE uid = $1"},
        {"update_user_unchanged",
         "UPDATE users SET record = $1, server = $2, state = $3, anonymous = $4 WHERE uid = $5 AND record = "
         "$6 "
         "AND server = $7 AND state = $8 AND anonymous = $9"},
        {"find_token_snapshot", "SELECT uid, kind, family, expires FROM tokens WHERE hash = $1"},
        {"update_user",
         "UPDATE users SET record = $1, server = $2, state = $3, anonymous = $4 WHERE uid = $5"},
        // The row and the answer of an earlier same request in one read (no row: no result).
        {"load_user_with_answer_snapshot",
         "SELECT u.uid, u.record, u.server, u.state, u.anonymous, u.created, (SELECT a.answer FROM answers a "
         "WHERE a.uid = u.uid AND a.fingerprint = $2 AND a.created >= $3) FROM users u WHERE u.uid = $1"},
        // A call's first read: its id token still valid for its player, the row and the answer of an
        // earlier same request (one row always; a false first column: the token failed, nothing else read).
        {"load_for_call_snapshot",
         "SELECT t.ok, u.uid, u.record, u.server, u.state, u.anonymous, u.created, (SELECT a.answer FROM "
         "answers a WHERE a.uid = u.uid AND a.fingerprint = $4 AND a.created >= $5) FROM (SELECT EXISTS "
         "(SELECT 1 FROM tokens WHERE hash = $2 AND kind = 'id' AND uid = $1 AND expires >= $3) AS ok) t "
         "LEFT JOIN users u ON t.ok AND u.uid = $1"},
        {"find_answer", "SELECT answer FROM answers WHERE uid = $1 AND fingerprint = $2 AND created >= $3"},
        {"prune_answers", "DELETE FROM answers WHERE uid = $1 AND created < $2"},
        {"store_answer",
         "INSERT INTO answers (uid, fingerprint, created, answer) VALUES ($1, $2, $3, $4) "
         "ON CONFLICT (uid, fingerprint) DO UPDATE SET created = excluded.created, answer = excluded.answer"},
        {"audit", "INSERT INTO audit (uid, dt, op, detail) VALUES ($1, $2, $3, $4)"},
        {"list_audit", "SELECT dt, op, detail FROM audit WHERE uid = $1 ORDER BY id DESC LIMIT $2"},
        {"insert_token", "INSERT INTO tokens (hash, uid, kind, family, expires) VALUES ($1, $2, $3, $4, $5)"},
        // Locked, so two uses of one refresh token take turns and the second finds it rotated away.
        {"find_token", "SELECT uid, kind, family, expires FROM tokens WHERE hash = $1 FOR UPDATE"},
        {"delete_token", "DELETE FROM tokens WHERE hash = $1"},
        {"delete_family", "DELETE FROM tokens WHERE family = $1"},
        {"delete_user_tokens", "DELETE FROM tokens WHERE uid = $1"},
        {"insert_restore_code",
         "INSERT INTO restore_codes (hash, uid, expires, used) VALUES ($1, $2, $3, $4)"},
        // Locked like tokens: a code redeemed twice at once moves one account.
        {"find_restore_code", "SELECT uid, expires, used FROM restore_codes WHERE hash = $1 FOR UPDATE"},
        {"use_restore_code", "UPDATE restore_codes SET used = 1 WHERE hash = $1"},
        // A call's writes as one statement, so one round trip and one commit: the row is written only while
        // it is as the call read it, and the rest only with it (1: applied; 0: the row had changed and
        // nothing was written). The player's expired answers are pruned, the same request's answer replaced,
        // and the audit lines inserted in their order.
        {"commit_call",
         "WITH guarded AS (UPDATE users SET record = $2, server = $3, state = $4, anonymous = $5 "
         "WHERE uid = $1 AND record = $6 AND server = $7 AND state = $8 AND anonymous = $9 RETURNING uid), "
         "pruned AS (DELETE FROM answers WHERE uid IN (SELECT uid FROM guarded) AND created < $13 "
         "AND fingerprint <> $10), "
         "answered AS (INSERT INTO answers (uid, fingerprint, created, answer) "
         "SELECT uid, $10::TEXT, $11::BIGINT, $12::TEXT FROM guarded WHERE $10 <> '' "
         "ON CONFLICT (uid, fingerprint) "
         "DO UPDATE SET created = excluded.created, answer = excluded.answer), "
         "audited AS (INSERT INTO audit (uid, dt, op, detail) SELECT g.uid, a.dt, a.op, a.detail FROM "
         "guarded g, "
         "unnest($14::BIGINT[], $15::TEXT[], $16::TEXT[]) WITH ORDINALITY AS a(dt, op, detail, n) ORDER BY "
         "a.n) "
         "SELECT count(*) FROM guarded"},
    };
    return kSTATEMENTS;
}

// PostgreSQL's array literal of texts: each element quoted, its quotes and backslashes escaped.
std::string textArray(const std::vector<AuditRow>& rows, std::string AuditRow::*field) {
    std::string out = "{";
    for (const auto& row : rows) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        for (char c : row.*field) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

std::string dtArray(const std::vector<AuditRow>& rows) {
    std::string out = "{";
    for (const auto& row : rows) {
        if (out.size() > 1)
            out += ',';
        out += std::to_string(row.m_Dt);
    }
    return out + "}";
}

// One call's gathered writes as one autocommitted statement: answered once PostgreSQL has made it durable.
ApplyResult commitCall(pqxx::connection& connection, const CallWrites& w) {
    pqxx::nontransaction statement(connection);
    const auto anonymous = [](const UserRow& row) { return int64_t{row.m_IsAnonymous ? 1 : 0}; };
    pqxx::result r = statement.exec_prepared(
        "commit_call", w.m_Row.m_Uid, w.m_Row.m_Record, w.m_Row.m_Server, w.m_Row.m_State, anonymous(w.m_Row),
        w.m_Loaded.m_Record, w.m_Loaded.m_Server, w.m_Loaded.m_State, anonymous(w.m_Loaded),
        w.m_Fingerprint.value_or(std::string()), w.m_AnswerCreated, w.m_Answer,
        w.m_AnswerCreated - kANSWER_KEEP_MS, dtArray(w.m_Audit), textArray(w.m_Audit, &AuditRow::m_Op),
        textArray(w.m_Audit, &AuditRow::m_Detail));
    return !r.empty() && r[0][0].as<int>() == 1 ? ApplyResult::Applied : ApplyResult::Conflict;
}

class PostgresTransaction final : public UserTransaction {
public:
    // `snapshot`: reads of committed rows without locks (the writes are kept by a BufferedTransaction).
    PostgresTransaction(pqxx::transaction_base& work, const std::string& password, bool& broken,
                        bool snapshot = false)
        : m_Work(work), m_Password(password), m_Broken(broken), m_Snapshot(snapshot) {}

    std::optional<UserRow> loadUser(const std::string& uid) override {
        std::optional<UserRow> out;
        run("load user", [&] {
            pqxx::result r = m_Work.exec_prepared(m_Snapshot ? "load_user_snapshot" : "load_user", uid);
            if (!r.empty())
                out =
                    UserRow{r[0][0].as<std::string>(), r[0][1].as<std::string>(),  r[0][2].as<std::string>(),
                            r[0][3].as<std::string>(), r[0][4].as<int64_t>() != 0, r[0][5].as<int64_t>()};
        });
        return out;
    }
    std::optional<UserRow> loadUserWithAnswer(const std::string& uid, const std::string& fingerprint,
                                              int64_t notBefore,
                                              std::optional<std::string>& answer) override {
        if (!m_Snapshot)  // the serial path locks the row; the answer is read apart then
            return UserTransaction::loadUserWithAnswer(uid, fingerprint, notBefore, answer);
        std::optional<UserRow> out;
        answer.reset();
        run("load user", [&] {
            pqxx::result r =
                m_Work.exec_prepared("load_user_with_answer_snapshot", uid, fingerprint, notBefore);
            if (r.empty())
                return;
            out = UserRow{r[0][0].as<std::string>(), r[0][1].as<std::string>(),  r[0][2].as<std::string>(),
                          r[0][3].as<std::string>(), r[0][4].as<int64_t>() != 0, r[0][5].as<int64_t>()};
            if (!r[0][6].is_null())
                answer = r[0][6].as<std::string>();
        });
        return out;
    }
    CallReadResult loadForCall(const CallRead& read) override {
        if (!m_Snapshot || read.m_TokenHash.empty())  // the serial path locks the row: read apart then
            return UserTransaction::loadForCall(read);
        CallReadResult out;
        out.m_TokenValid = false;
        run("load user", [&] {
            pqxx::result r = m_Work.exec_prepared("load_for_call_snapshot", read.m_Uid, read.m_TokenHash,
                                                  read.m_Now, read.m_Fingerprint, read.m_NotBefore);
            if (r.empty() || !r[0][0].as<bool>())
                return;
            out.m_TokenValid = true;
            if (r[0][1].is_null())
                return;
            out.m_Row =
                UserRow{r[0][1].as<std::string>(), r[0][2].as<std::string>(),  r[0][3].as<std::string>(),
                        r[0][4].as<std::string>(), r[0][5].as<int64_t>() != 0, r[0][6].as<int64_t>()};
            if (!r[0][7].is_null())
                out.m_Answer = r[0][7].as<std::string>();
        });
        return out;
    }
    bool insertUser(const UserRow& row) override {
        return run("insert user", [&] {
            m_Work.exec_prepared("insert_user", row.m_Uid, row.m_Record, row.m_Server, row.m_State,
                                 int64_t{row.m_IsAnonymous ? 1 : 0}, row.m_Created);
        });
    }
    bool updateUser(const UserRow& row) override {
        return run("update user", [&] {
            m_Work.exec_prepared("update_user", row.m_Record, row.m_Server, row.m_State,
                                 int64_t{row.m_IsAnonymous ? 1 : 0}, row.m_Uid);
        });
    }
    bool updateUserIfUnchanged(const UserRow& row, const UserRow& loaded, bool* conflict) override {
        bool changed = false;
        bool ok = run("update user", [&] {
            pqxx::result r =
                m_Work.exec_prepared("update_user_unchanged", row.m_Record, row.m_Server, row.m_State,
                                     int64_t{row.m_IsAnonymous ? 1 : 0}, row.m_Uid, loaded.m_Record,
                                     loaded.m_Server, loaded.m_State, int64_t{loaded.m_IsAnonymous ? 1 : 0});
            changed = r.affected_rows() == 1;
        });
        if (ok && !changed)
            *conflict = true;
        return ok && changed;
    }
    std::optional<std::string> findAnswer(const std::string& uid, const std::string& fingerprint,
                                          int64_t notBefore) override {
        std::optional<std::string> out;
        run("find answer", [&] {
            pqxx::result r = m_Work.exec_prepared("find_answer", uid, fingerprint, notBefore);
            if (!r.empty())
                out = r[0][0].as<std::string>();
        });
        return out;
    }
    bool storeAnswer(const std::string& uid, const std::string& fingerprint, int64_t created,
                     const std::string& answer) override {
        return run("store answer", [&] {
            m_Work.exec_prepared("prune_answers", uid, created - kANSWER_KEEP_MS);
            m_Work.exec_prepared("store_answer", uid, fingerprint, created, answer);
        });
    }
    bool audit(const std::string& uid, int64_t dt, std::string_view op, std::string_view detail) override {
        return run("audit",
                   [&] { m_Work.exec_prepared("audit", uid, dt, std::string(op), std::string(detail)); });
    }
    std::vector<AuditRow> listAudit(const std::string& uid, int limit) override {
        std::vector<AuditRow> rows;
        run("list audit", [&] {
            for (const auto& row : m_Work.exec_prepared("list_audit", uid, int64_t{limit}))
                rows.push_back({row[0].as<int64_t>(), row[1].as<std::string>(), row[2].as<std::string>()});
        });
        return rows;
    }
    bool insertToken(const std::string& hash, const TokenRow& row) override {
        return run("insert token", [&] {
            m_Work.exec_prepared("insert_token", hash, row.m_Uid, row.m_Kind, row.m_Family, row.m_Expires);
        });
    }
    std::optional<TokenRow> findToken(const std::string& hash) override {
        std::optional<TokenRow> out;
        run("find token", [&] {
            pqxx::result r = m_Work.exec_prepared(m_Snapshot ? "find_token_snapshot" : "find_token", hash);
            if (!r.empty())
                out = TokenRow{r[0][0].as<std::string>(), r[0][1].as<std::string>(),
                               r[0][2].as<std::string>(), r[0][3].as<int64_t>()};
        });
        return out;
    }
    bool deleteToken(const std::string& hash) override {
        return run("delete token", [&] { m_Work.exec_prepared("delete_token", hash); });
    }
    bool deleteFamily(const std::string& family) override {
        return run("delete token family", [&] { m_Work.exec_prepared("delete_family", family); });
    }
    bool deleteUserTokens(const std::string& uid) override {
        return run("delete user tokens", [&] { m_Work.exec_prepared("delete_user_tokens", uid); });
    }
    bool insertRestoreCode(const std::string& hash, const RestoreCodeRow& row) override {
        return run("insert restore code", [&] {
            m_Work.exec_prepared("insert_restore_code", hash, row.m_Uid, row.m_Expires,
                                 int64_t{row.m_IsUsed ? 1 : 0});
        });
    }
    std::optional<RestoreCodeRow> findRestoreCode(const std::string& hash) override {
        std::optional<RestoreCodeRow> out;
        run("find restore code", [&] {
            pqxx::result r = m_Work.exec_prepared("find_restore_code", hash);
            if (!r.empty())
                out = RestoreCodeRow{r[0][0].as<std::string>(), r[0][1].as<int64_t>(),
                                     r[0][2].as<int64_t>() != 0};
        });
        return out;
    }
    bool markRestoreCodeUsed(const std::string& hash) override {
        return run("use restore code", [&] { m_Work.exec_prepared("use_restore_code", hash); });
    }
    bool failed() const override { return m_Failed; }

private:
    // After one failure PostgreSQL refuses the rest of the transaction, so later statements are not sent.
    template <class F>
    bool run(const char* what, F&& statement) {
        if (m_Failed)
            return false;
        try {
            statement();
            return true;
        } catch (const pqxx::broken_connection& e) {
            m_Broken = true;
            engine::logError("postgresql: " + std::string(what) +
                             ": connection lost: " + scrubSecret(e.what(), m_Password));
        } catch (const std::exception& e) {
            engine::logError("postgresql: " + std::string(what) +
                             " failed: " + scrubSecret(e.what(), m_Password));
        }
        m_Failed = true;
        return false;
    }

    pqxx::transaction_base& m_Work;
    const std::string& m_Password;
    bool& m_Broken;
    const bool m_Snapshot;
    bool m_Failed = false;
};

class PostgresStore final : public Store {
public:
    PostgresStore(std::string address, int connections, int lockTimeoutMs)
        : m_Address(std::move(address)),
          m_Shown(redactAddress(m_Address)),
          m_Password(addressPassword(m_Address)),
          m_MaxConnections(std::max(1, connections)),
          m_LockTimeoutMs(std::max(100, lockTimeoutMs)) {}

    // The first connection is opened at once, so a wrong address is reported at start.
    bool connectFirst() {
        auto connection = connect();
        if (!connection)
            return false;
        std::lock_guard lock(m_Mutex);
        m_Idle.push_back(std::move(connection));
        m_Open = 1;
        return true;
    }

    bool migrate() override {
        return withWork("schema migration", [&](pqxx::work& work) {
            work.exec_params("SELECT pg_advisory_xact_lock($1)", kMIGRATION_LOCK);
            for (const auto& sql : schemaStatements("BIGINT", "BIGSERIAL PRIMARY KEY"))
                work.exec(sql);
            work.exec("DELETE FROM schema_version");
            work.exec_params("INSERT INTO schema_version (version) VALUES ($1)", int64_t{kSCHEMA_VERSION});
            return TxResult::Commit;
        });
    }

    bool transact(const std::function<TxResult(UserTransaction&)>& body) override {
        bool broken = false;
        bool failed = false;
        bool ok = withWork(
            "transaction",
            [&](pqxx::work& work) {
                PostgresTransaction tx(work, m_Password, broken);
                TxResult result = body(tx);
                failed = tx.failed();
                return failed ? TxResult::Rollback : result;
            },
            &broken);
        return ok && !failed;
    }

    bool transactUser(const std::string& uid,
                      const std::function<TxResult(UserTransaction&)>& body) override {
        PlayerTurns::Turn turn = m_Turns.enter(uid);
        turn.wait();
        for (int attempt = 0; attempt < kATTEMPTS; ++attempt) {
            Connection connection = acquire();
            if (!connection)
                return false;
            bool broken = false;
            bool ok = false;
            ApplyResult applied = ApplyResult::Failed;
            TxResult result = TxResult::Rollback;
            try {
                // The rules run on committed rows without holding a lock; the writes go in one short
                // transaction that keeps them only while the player's row is as it was read.
                std::optional<BufferedTransaction> buffered;
                {
                    pqxx::nontransaction reads(*connection);
                    PostgresTransaction snapshot(reads, m_Password, broken, true);
                    buffered.emplace(snapshot);
                    result = body(*buffered);
                    ok = !buffered->failed();
                }
                std::optional<CallWrites> call;
                if (ok && result == TxResult::Commit && !buffered->empty()) {
                    CallWritesCollector collector;
                    buffered->apply(collector);
                    call = collector.take();
                }
                if (call) {
                    applied = commitCall(*connection, *call);
                } else if (ok && result == TxResult::Commit && !buffered->empty()) {
                    pqxx::work work(*connection);
                    PostgresTransaction writer(work, m_Password, broken);
                    applied = buffered->apply(writer);
                    if (applied == ApplyResult::Applied)
                        work.commit();
                    else
                        work.abort();
                } else {
                    applied = ApplyResult::Applied;
                }
            } catch (const pqxx::broken_connection& e) {
                broken = true;
                ok = false;
                engine::logError("postgresql: call: connection lost: " + scrubSecret(e.what(), m_Password));
            } catch (const pqxx::in_doubt_error& e) {
                broken = true;
                ok = false;
                engine::logError("postgresql: call: the commit's outcome is unknown: " +
                                 scrubSecret(e.what(), m_Password));
            } catch (const std::exception& e) {
                ok = false;
                engine::logError("postgresql: call failed: " + scrubSecret(e.what(), m_Password));
            }
            release(std::move(connection), broken);
            if (!ok || applied == ApplyResult::Failed)
                return false;
            if (applied == ApplyResult::Applied)
                return true;
        }
        engine::logError("postgresql: a call of one player kept meeting changes of its row; given up");
        return false;
    }

    bool read(const std::function<void(UserTransaction&)>& body) override {
        Connection connection = acquire();
        if (!connection)
            return false;
        bool broken = false;
        bool ok = false;
        try {
            pqxx::nontransaction reads(*connection);
            PostgresTransaction tx(reads, m_Password, broken, true);
            body(tx);
            ok = !tx.failed();
        } catch (const std::exception& e) {
            engine::logError("postgresql: read failed: " + scrubSecret(e.what(), m_Password));
        }
        release(std::move(connection), broken);
        return ok;
    }

    std::string kind() const override { return "postgresql"; }

private:
    using Connection = std::unique_ptr<pqxx::connection>;

    Connection connect() {
        try {
            auto connection = std::make_unique<pqxx::connection>(m_Address);
            pqxx::nontransaction setup(*connection);
            // No statement, lock wait or forgotten transaction outlives the call's deadline.
            const std::string ms = std::to_string(m_LockTimeoutMs);
            setup.exec("SET statement_timeout = " + ms);
            setup.exec("SET lock_timeout = " + ms);
            setup.exec("SET idle_in_transaction_session_timeout = " + std::to_string(2 * m_LockTimeoutMs));
            setup.exec("SET application_name = 'storyserver'");
            setup.commit();
            for (const auto& [name, sql] : statements())
                connection->prepare(name, sql);
            return connection;
        } catch (const std::exception& e) {
            engine::logError("postgresql: cannot connect to " + m_Shown + ": " +
                             scrubSecret(e.what(), m_Password));
            return nullptr;
        }
    }

    // Waits for an idle connection, or opens one while the pool has room; nothing after the lock time-out.
    Connection acquire() {
        std::unique_lock lock(m_Mutex);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_LockTimeoutMs);
        while (m_Idle.empty() && m_Open >= m_MaxConnections) {
            if (m_Available.wait_until(lock, deadline) == std::cv_status::timeout && m_Idle.empty() &&
                m_Open >= m_MaxConnections) {
                engine::logError("postgresql: every connection stayed busy past the time-out");
                return nullptr;
            }
        }
        if (!m_Idle.empty()) {
            Connection c = std::move(m_Idle.back());
            m_Idle.pop_back();
            return c;
        }
        ++m_Open;
        lock.unlock();
        Connection c = connect();
        if (!c) {
            std::lock_guard again(m_Mutex);
            --m_Open;
            m_Available.notify_one();
        }
        return c;
    }

    void release(Connection connection, bool broken) {
        std::lock_guard lock(m_Mutex);
        if (broken || !connection->is_open())
            --m_Open;  // the next acquire opens a fresh one
        else
            m_Idle.push_back(std::move(connection));
        m_Available.notify_one();
    }

    bool withWork(const char* what, const std::function<TxResult(pqxx::work&)>& body,
                  bool* brokenOut = nullptr) {
        Connection connection = acquire();
        if (!connection)
            return false;
        bool broken = false;
        bool ok = false;
        try {
            pqxx::work work(*connection);
            TxResult result = body(work);
            if (result == TxResult::Commit)
                work.commit();
            else
                work.abort();
            ok = true;
        } catch (const pqxx::broken_connection& e) {
            broken = true;
            engine::logError("postgresql: " + std::string(what) +
                             ": connection lost: " + scrubSecret(e.what(), m_Password));
        } catch (const pqxx::in_doubt_error& e) {
            broken = true;
            engine::logError("postgresql: " + std::string(what) +
                             ": the commit's outcome is unknown: " + scrubSecret(e.what(), m_Password));
        } catch (const std::exception& e) {
            engine::logError("postgresql: " + std::string(what) +
                             " failed: " + scrubSecret(e.what(), m_Password));
        }
        if (brokenOut && *brokenOut)
            broken = true;
        release(std::move(connection), broken);
        return ok;
    }

    const std::string m_Address;
    const std::string m_Shown;
    const std::string m_Password;
    const int m_MaxConnections;
    const int m_LockTimeoutMs;
    std::mutex m_Mutex;
    std::condition_variable m_Available;
    std::vector<Connection> m_Idle;
    int m_Open = 0;
    PlayerTurns m_Turns;
};

}  // namespace

std::unique_ptr<Store> openPostgresStore(const std::string& address, int connections, int lockTimeoutMs) {
    auto store = std::make_unique<PostgresStore>(address, connections, lockTimeoutMs);
    if (!store->connectFirst())
        return nullptr;
    return store;
}

}  // namespace backend
