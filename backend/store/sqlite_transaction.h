/*
 * Turns each storage call of a transaction into one SQL statement on a single connection: bind the
 * values, step, copy the columns out. A step that fails also sets one sticky flag, which failed()
 * reports so that the transaction can be rolled back. Methods that return an optional or a list
 * need that flag, because an empty result alone does not tell a missing row from an error. The row
 * methods begin and commit nothing themselves, so the caller has to open and end the transaction
 * around them.
 */
#pragma once
// The statements of one transaction on one SQLite connection (the writer's, or a reader's snapshot).
#include "backend/store/sqlite_connection.h"
#include "backend/store/store.h"

namespace backend {

// Use one object per transaction: nothing resets m_Failed, so a reused object would report an old
// error for new work. The connection is held by reference and must outlive it.
class SqliteTransaction final : public UserTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& db) : m_Db(db) {}

    std::optional<UserRow> loadUser(const std::string& uid) override {
        Statement s(m_Db, "SELECT uid, record, server, state, anonymous, created FROM users WHERE uid = ?");
        s.bind(uid);
        int rc = s.step();
        if (rc == SQLITE_DONE)
            return std::nullopt;
        if (rc != SQLITE_ROW)
            return fail<UserRow>();
        // The values fill UserRow by position, so the SELECT list, the column indexes and the
        // order of the struct's fields have to change together.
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
    // Leaves `created` as it is. An UPDATE that matches no row still ends in SQLITE_DONE, so true
    // means the statement ran, not that the user exists.
    bool updateUser(const UserRow& row) override {
        Statement s(m_Db, "UPDATE users SET record = ?, server = ?, state = ?, anonymous = ? WHERE uid = ?");
        s.bind(row.m_Record).bind(row.m_Server).bind(row.m_State).bind(int64_t{row.m_IsAnonymous ? 1 : 0});
        s.bind(row.m_Uid);
        return done(s.step());
    }
    // Comparing the loaded values inside the UPDATE leaves no gap between check and write;
    // `created` is not compared. False has two meanings: with failed() set the statement broke,
    // with *conflict set no row matched, because it was changed or is gone. *conflict is only ever
    // set to true here, so the caller must clear it first.
    bool updateUserIfUnchanged(const UserRow& row, const UserRow& loaded, bool* conflict) override {
        Statement s(
            m_Db,
            "UPDATE users SET record = ?, server = ?, state = ?, anonymous = ? WHERE uid = ? AND record = ? "
            "AND server = ? AND state = ? AND anonymous = ?");
        s.bind(row.m_Record).bind(row.m_Server).bind(row.m_State).bind(int64_t{row.m_IsAnonymous ? 1 : 0});
        s.bind(row.m_Uid).bind(loaded.m_Record).bind(loaded.m_Server).bind(loaded.m_State);
        s.bind(int64_t{loaded.m_IsAnonymous ? 1 : 0});
        if (!done(s.step()))
            return false;
        // The count belongs to the latest finished write on this connection, so read it before
        // another statement runs. If loaded.m_State is "active" and the row now says "banned", the
        // count is 0: a conflict, not a failure.
        if (sqlite3_changes(m_Db.db()) == 1)
            return true;
        *conflict = true;
        return false;
    }
    // The bound is inclusive: with notBefore 1000, an answer created at 1000 is returned and one
    // created at 999 counts as absent, even while its row is still stored.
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
    // A second answer for the same uid and fingerprint replaces the first and takes the new time,
    // so its age starts again.
    bool storeAnswer(const std::string& uid, const std::string& fingerprint, int64_t created,
                     const std::string& answer) override {
        // Expired answers are pruned by age in passes of their own (pruneAnswers), not by each write.
        Statement s(m_Db,
                    "INSERT INTO answers (uid, fingerprint, created, answer) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (uid, fingerprint) DO UPDATE SET created = excluded.created, answer = "
                    "excluded.answer");
        s.bind(uid).bind(fingerprint).bind(created).bind(answer);
        if (!done(s.step()))
            return false;
        // Noted only once the insert worked, since pruneAnswers measures age from this time and
        // not from a clock.
        m_Db.noteAnswerTime(created);
        return true;
    }
    // Deletes up to `limit` answers past their keep time, counted back from the newest answer this
    // connection stored, the oldest first; how many, or nothing on failure.
    std::optional<int> pruneAnswers(int limit) {
        // Zero is taken as no answer time known yet: there is nothing to count back from, and the
        // pass ends without a failure.
        if (m_Db.newestAnswerTime() == 0)
            return 0;
        // With the newest answer at 200,000,000 the cut is 200,000,000 - 172,800,000 = 27,200,000;
        // a row created exactly then is kept, since the test is a strict less-than.
        const int64_t before = m_Db.newestAnswerTime() - kANSWER_KEEP_MS;
        // The limit sits in a subquery because SQLite accepts ORDER BY and LIMIT directly on a
        // DELETE only when built with that option.
        Statement s(
            m_Db,
            "DELETE FROM answers WHERE rowid IN (SELECT rowid FROM answers WHERE created < ? ORDER BY "
            "created LIMIT ?)");
        s.bind(before).bind(int64_t{limit});
        if (!done(s.step()))
            return std::nullopt;
        // A count equal to `limit` means that more expired rows may remain.
        return sqlite3_changes(m_Db.db());
    }
    bool audit(const std::string& uid, int64_t dt, std::string_view op, std::string_view detail) override {
        Statement s(m_Db, "INSERT INTO audit (uid, dt, op, detail) VALUES (?, ?, ?, ?)");
        s.bind(uid).bind(dt).bind(op).bind(detail);
        return done(s.step());
    }
    // Highest id first. A failure midway returns the rows read so far and sets m_Failed, so check
    // failed() before relying on the list.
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
    // Returns the token whatever its kind or expiry; loadForCall makes those checks on the row.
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
    // Deleting a hash that is not there counts as success, as it does in the two deletes below.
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
    // True also when no row has this hash or the code was used already; the row from
    // findRestoreCode tells these cases apart.
    bool markRestoreCodeUsed(const std::string& hash) override {
        Statement s(m_Db, "UPDATE restore_codes SET used = 1 WHERE hash = ?");
        s.bind(hash);
        return done(s.step());
    }
    bool failed() const override { return m_Failed; }
    // A statement of the schema (no parameters, no rows).
    bool exec(const std::string& sql) { return m_Db.exec(sql.c_str()) || fail<bool>().has_value(); }

    // 48 hours in milliseconds, so `created` must be in milliseconds too.
    static constexpr int64_t kANSWER_KEEP_MS = 48LL * 3600 * 1000;

private:
    // Lets an error path mark the failure and return in one step; exec takes has_value() of the
    // empty result to get false.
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

    SqliteConnection& m_Db;
    bool m_Failed = false;
};

}  // namespace backend
