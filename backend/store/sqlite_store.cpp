#include "backend/store/sqlite_store.h"

#include <sqlite3.h>

#include <mutex>

#include "backend/store/schema.h"
#include "engine/core/log.h"

namespace backend {
namespace {

// A prepared statement with positional parameters; finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_Db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_Stmt, nullptr) != SQLITE_OK) {
            engine::logError(std::string("sqlite prepare failed: ") + sqlite3_errmsg(db));
            m_Stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_Stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const std::string& text) {
        if (m_Stmt)
            sqlite3_bind_text(m_Stmt, ++m_Next, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int64_t value) {
        if (m_Stmt)
            sqlite3_bind_int64(m_Stmt, ++m_Next, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE, or an error code (logged).
    int step() {
        if (!m_Stmt)
            return SQLITE_ERROR;
        int rc = sqlite3_step(m_Stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            engine::logError(std::string("sqlite statement failed: ") + sqlite3_errmsg(m_Db));
        return rc;
    }
    std::string text(int column) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_Stmt, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_Stmt, column))) : std::string();
    }
    int64_t integer(int column) const { return sqlite3_column_int64(m_Stmt, column); }

private:
    sqlite3* m_Db;
    sqlite3_stmt* m_Stmt = nullptr;
    int m_Next = 0;
};

class SqliteTransaction final : public UserTransaction {
public:
    explicit SqliteTransaction(sqlite3* db) : m_Db(db) {}

    std::optional<UserRow> loadUser(const std::string& uid) override {
        Statement s(m_Db, "SELECT uid, record, server, state, anonymous, created FROM users WHERE uid = ?");
        s.bind(uid);
        int rc = s.step();
        if (rc == SQLITE_DONE)
            return std::nullopt;
        if (rc != SQLITE_ROW)
            return fail<UserRow>();
        UserRow row{s.text(0), s.text(1), s.text(2), s.text(3), s.integer(4) != 0, s.integer(5)};
        return row;
    }
    bool insertUser(const UserRow& row) override {
        Statement s(
            m_Db,
            "INSERT INTO users (uid, record, server, state, anonymous, created) VALUES (?, ?, ?, ?, ?, ?)");
        s.bind(row.m_Uid).bind(row.m_Record).bind(row.m_Server).bind(row.m_State);
        s.bind(int64_t{row.m_IsAnonymous ? 1 : 0}).bind(row.m_Created);
        return done(s.step());
    }
    bool updateUser(const UserRow& row) override {
        Statement s(m_Db, "UPDATE users SET record = ?, server = ?, state = ?, anonymous = ? WHERE uid = ?");
        s.bind(row.m_Record).bind(row.m_Server).bind(row.m_State).bind(int64_t{row.m_IsAnonymous ? 1 : 0});
        s.bind(row.m_Uid);
        return done(s.step());
    }
    std::optional<std::string> findAnswer(const std::string& uid, const std::string& fingerprint,
                                          int64_t notBefore) override {
        Statement s(m_Db, "SELECT answer FROM answers WHERE uid = ? AND fingerprint = ? AND created >= ?");
        s.bind(uid).bind(fingerprint).bind(notBefore);
        int rc = s.step();
        if (rc == SQLITE_ROW)
            return s.text(0);
        if (rc != SQLITE_DONE)
            m_Failed = true;
        return std::nullopt;
    }
    bool storeAnswer(const std::string& uid, const std::string& fingerprint, int64_t created,
                     const std::string& answer) override {
        Statement prune(m_Db, "DELETE FROM answers WHERE uid = ? AND created < ?");
        prune.bind(uid).bind(created - kANSWER_KEEP_MS);
        if (!done(prune.step()))
            return false;
        Statement s(m_Db,
                    "INSERT INTO answers (uid, fingerprint, created, answer) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (uid, fingerprint) DO UPDATE SET created = excluded.created, answer = "
                    "excluded.answer");
        s.bind(uid).bind(fingerprint).bind(created).bind(answer);
        return done(s.step());
    }
    bool audit(const std::string& uid, int64_t dt, std::string_view op, std::string_view detail) override {
        Statement s(m_Db, "INSERT INTO audit (uid, dt, op, detail) VALUES (?, ?, ?, ?)");
        s.bind(uid).bind(dt).bind(std::string(op)).bind(std::string(detail));
        return done(s.step());
    }
    std::vector<AuditRow> listAudit(const std::string& uid, int limit) override {
        Statement s(m_Db, "SELECT dt, op, detail FROM audit WHERE uid = ? ORDER BY id DESC LIMIT ?");
        s.bind(uid).bind(int64_t{limit});
        std::vector<AuditRow> rows;
        int rc;
        while ((rc = s.step()) == SQLITE_ROW)
            rows.push_back({s.integer(0), s.text(1), s.text(2)});
        if (rc != SQLITE_DONE)
            m_Failed = true;
        return rows;
    }
    bool insertToken(const std::string& hash, const TokenRow& row) override {
        Statement s(m_Db, "INSERT INTO tokens (hash, uid, kind, family, expires) VALUES (?, ?, ?, ?, ?)");
        s.bind(hash).bind(row.m_Uid).bind(row.m_Kind).bind(row.m_Family).bind(row.m_Expires);
        return done(s.step());
    }
    std::optional<TokenRow> findToken(const std::string& hash) override {
        Statement s(m_Db, "SELECT uid, kind, family, expires FROM tokens WHERE hash = ?");
        s.bind(hash);
        int rc = s.step();
        if (rc == SQLITE_ROW)
            return TokenRow{s.text(0), s.text(1), s.text(2), s.integer(3)};
        if (rc != SQLITE_DONE)
            m_Failed = true;
        return std::nullopt;
    }
    bool deleteToken(const std::string& hash) override {
        Statement s(m_Db, "DELETE FROM tokens WHERE hash = ?");
        s.bind(hash);
        return done(s.step());
    }
    bool deleteFamily(const std::string& family) override {
        Statement s(m_Db, "DELETE FROM tokens WHERE family = ?");
        s.bind(family);
        return done(s.step());
    }
    bool deleteUserTokens(const std::string& uid) override {
        Statement s(m_Db, "DELETE FROM tokens WHERE uid = ?");
        s.bind(uid);
        return done(s.step());
    }
    bool insertRestoreCode(const std::string& hash, const RestoreCodeRow& row) override {
        Statement s(m_Db, "INSERT INTO restore_codes (hash, uid, expires, used) VALUES (?, ?, ?, ?)");
        s.bind(hash).bind(row.m_Uid).bind(row.m_Expires).bind(int64_t{row.m_IsUsed ? 1 : 0});
        return done(s.step());
    }
    std::optional<RestoreCodeRow> findRestoreCode(const std::string& hash) override {
        Statement s(m_Db, "SELECT uid, expires, used FROM restore_codes WHERE hash = ?");
        s.bind(hash);
        int rc = s.step();
        if (rc == SQLITE_ROW)
            return RestoreCodeRow{s.text(0), s.integer(1), s.integer(2) != 0};
        if (rc != SQLITE_DONE)
            m_Failed = true;
        return std::nullopt;
    }
    bool markRestoreCodeUsed(const std::string& hash) override {
        Statement s(m_Db, "UPDATE restore_codes SET used = 1 WHERE hash = ?");
        s.bind(hash);
        return done(s.step());
    }
    bool failed() const override { return m_Failed; }

    static constexpr int64_t kANSWER_KEEP_MS = 48LL * 3600 * 1000;

private:
    template <class T>
    std::optional<T> fail() {
        m_Failed = true;
        return std::nullopt;
    }
    bool done(int rc) {
        if (rc == SQLITE_DONE || rc == SQLITE_ROW)
            return true;
        m_Failed = true;
        return false;
    }

    sqlite3* m_Db;
    bool m_Failed = false;
};

class SqliteStore final : public Store {
public:
    explicit SqliteStore(sqlite3* db) : m_Db(db) {}
    ~SqliteStore() override { sqlite3_close(m_Db); }

    bool migrate() override {
        std::lock_guard lock(m_Mutex);
        if (!exec("BEGIN IMMEDIATE"))
            return false;
        for (const auto& sql : schemaStatements("INTEGER", "INTEGER PRIMARY KEY AUTOINCREMENT")) {
            if (!exec(sql.c_str())) {
                exec("ROLLBACK");
                return false;
            }
        }
        bool ok =
            exec("DELETE FROM schema_version") &&
            exec(("INSERT INTO schema_version (version) VALUES (" + std::to_string(kSCHEMA_VERSION) + ")")
                     .c_str());
        return exec(ok ? "COMMIT" : "ROLLBACK") && ok;
    }

    bool transact(const std::function<TxResult(UserTransaction&)>& body) override {
        std::lock_guard lock(m_Mutex);
        if (!exec("BEGIN IMMEDIATE"))
            return false;
        SqliteTransaction tx(m_Db);
        TxResult result = TxResult::Rollback;
        try {
            result = body(tx);
        } catch (const std::exception& e) {
            engine::logError(std::string("transaction body failed: ") + e.what());
            exec("ROLLBACK");
            return false;
        }
        if (tx.failed()) {
            exec("ROLLBACK");
            return false;
        }
        if (result == TxResult::Rollback)
            return exec("ROLLBACK");
        if (!exec("COMMIT")) {
            exec("ROLLBACK");
            return false;
        }
        return true;
    }

    std::string kind() const override { return "sqlite"; }

private:
    bool exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            engine::logError(std::string("sqlite: ") + (error ? error : "failed"));
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    sqlite3* m_Db;
    std::mutex m_Mutex;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path, int busyTimeoutMs) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        engine::logError("cannot open the sqlite database " + path + ": " +
                         (db ? sqlite3_errmsg(db) : "no memory"));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    auto store = std::make_unique<SqliteStore>(db);
    // WAL keeps readers and the writer apart; synchronous=FULL makes every commit durable before the answer.
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        char* error = nullptr;
        if (sqlite3_exec(db, pragma, nullptr, nullptr, &error) != SQLITE_OK) {
            engine::logError(std::string("sqlite: ") + (error ? error : pragma));
            sqlite3_free(error);
            return nullptr;
        }
    }
    return store;
}

}  // namespace backend
