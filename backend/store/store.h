#pragma once
// The storage interface of the game server: one transaction per call. A player's calls run one at a time in
// the order they arrived; each reads a committed snapshot, and its writes land only if that player's row is
// still as it read it (otherwise the call runs again on the newer row).
// Implementations: SQLite (one file, WAL, group commit) and PostgreSQL (several servers may share one
// database).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

struct UserRow {
    std::string m_Uid;
    std::string m_Record;            // the player's record as the client reads it (JSON text)
    std::string m_Server;            // server-only state: session, play state, counters (JSON text)
    std::string m_State = "active";  // active | banned | deleted
    bool m_IsAnonymous = true;
    int64_t m_Created = 0;
};

struct TokenRow {
    std::string m_Uid;
    std::string m_Kind;    // "id" | "refresh"
    std::string m_Family;  // the sign-in both tokens of one pair belong to
    int64_t m_Expires = 0;
};

struct RestoreCodeRow {
    std::string m_Uid;
    int64_t m_Expires = 0;
    bool m_IsUsed = false;
};

// What a call reads first: its player's id token, row and (when `m_Fingerprint` is set) the answer of an
// earlier same request.
struct CallRead {
    std::string m_Uid;
    std::string m_TokenHash;    // empty: the token was checked already
    int64_t m_Now = 0;          // the token must not have expired before this
    std::string m_Fingerprint;  // empty: no stored answer is looked up
    int64_t m_NotBefore = 0;
};

struct CallReadResult {
    bool m_TokenValid = true;  // false: nothing else was read
    std::optional<UserRow> m_Row;
    std::optional<std::string> m_Answer;
};

struct AuditRow {
    int64_t m_Dt = 0;
    std::string m_Op;
    std::string m_Detail;
};

// Every method reports failure by its return value; a failed statement makes the whole transaction roll back.
class UserTransaction {
public:
    virtual ~UserTransaction() = default;

    // Reads a user and holds its row lock until the transaction ends.
    virtual std::optional<UserRow> loadUser(const std::string& uid) = 0;
    virtual bool insertUser(const UserRow& row) = 0;
    virtual bool updateUser(const UserRow& row) = 0;
    // Writes `row` only while the stored row still equals `loaded` (what the call read); when another
    // transaction changed it meanwhile, nothing is written and *conflict is set.
    virtual bool updateUserIfUnchanged(const UserRow& row, const UserRow& loaded, bool* conflict) = 0;

    virtual std::optional<std::string> findAnswer(const std::string& uid, const std::string& fingerprint,
                                                  int64_t notBefore) = 0;
    // loadUser and findAnswer together (a store may read both in one round trip); `answer` is left empty
    // when there is no row.
    virtual std::optional<UserRow> loadUserWithAnswer(const std::string& uid, const std::string& fingerprint,
                                                      int64_t notBefore, std::optional<std::string>& answer) {
        auto row = loadUser(uid);
        answer = row ? findAnswer(uid, fingerprint, notBefore) : std::nullopt;
        return row;
    }
    // The token check, then loadUser or loadUserWithAnswer (a store may do all of it in one round trip).
    // The token must be an unexpired id token of `m_Uid`.
    virtual CallReadResult loadForCall(const CallRead& read) {
        CallReadResult out;
        if (!read.m_TokenHash.empty()) {
            auto token = findToken(read.m_TokenHash);
            out.m_TokenValid = token && token->m_Kind == "id" && token->m_Uid == read.m_Uid &&
                               token->m_Expires >= read.m_Now;
            if (!out.m_TokenValid)
                return out;
        }
        out.m_Row = read.m_Fingerprint.empty()
                        ? loadUser(read.m_Uid)
                        : loadUserWithAnswer(read.m_Uid, read.m_Fingerprint, read.m_NotBefore, out.m_Answer);
        return out;
    }
    virtual bool storeAnswer(const std::string& uid, const std::string& fingerprint, int64_t created,
                             const std::string& answer) = 0;
    virtual bool audit(const std::string& uid, int64_t dt, std::string_view op, std::string_view detail) = 0;
    virtual std::vector<AuditRow> listAudit(const std::string& uid, int limit) = 0;

    virtual bool insertToken(const std::string& hash, const TokenRow& row) = 0;
    virtual std::optional<TokenRow> findToken(const std::string& hash) = 0;
    virtual bool deleteToken(const std::string& hash) = 0;
    virtual bool deleteFamily(const std::string& family) = 0;
    virtual bool deleteUserTokens(const std::string& uid) = 0;

    virtual bool insertRestoreCode(const std::string& hash, const RestoreCodeRow& row) = 0;
    virtual std::optional<RestoreCodeRow> findRestoreCode(const std::string& hash) = 0;
    virtual bool markRestoreCodeUsed(const std::string& hash) = 0;

    // True once any statement of this transaction failed.
    virtual bool failed() const = 0;
};

enum class TxResult { Commit, Rollback };

class Store {
public:
    virtual ~Store() = default;
    // Creates or upgrades the schema; safe to run on every start.
    virtual bool migrate() = 0;
    // Runs `body` in one serial transaction: every row it reads is current and locked until it ends. For work
    // that spans accounts (restores, token rotation, admin). Returns false when the storage failed (the
    // change is rolled back then).
    virtual bool transact(const std::function<TxResult(UserTransaction&)>& body) = 0;
    // Runs one call of player `uid`: the calls of one player take turns in arrival order; `body` reads a
    // committed snapshot and its writes are applied together only while the player's row is unchanged (the
    // body runs again when another account's transaction changed it meanwhile). The answer is durable when
    // this returns true. `body` may run more than once, so it must start from nothing each time.
    virtual bool transactUser(const std::string& uid,
                              const std::function<TxResult(UserTransaction&)>& body) = 0;
    // Runs `body` on a committed snapshot; whatever it writes is dropped.
    virtual bool read(const std::function<void(UserTransaction&)>& body) = 0;
    virtual std::string kind() const = 0;
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://"). Nothing and a log line on a bad address or
// failure.
std::unique_ptr<Store> openStore(std::string_view address, int connections, int busyTimeoutMs);

}  // namespace backend
