#pragma once
// The writes of one player's call gathered into the arguments of one database statement: the guarded update
// of the player's row, the stored answer and the audit lines. PostgreSQL applies them in one round trip (the
// statement "commit_call" of postgres_store); any other set of writes is not gathered and takes the general
// path.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/store/store.h"

namespace backend {

struct CallWrites {
    UserRow m_Row;     // the row as the call leaves it
    UserRow m_Loaded;  // the row as the call read it: the update lands only while it is still so
    std::optional<std::string> m_Fingerprint;
    int64_t m_AnswerCreated = 0;
    std::string m_Answer;
    std::vector<AuditRow> m_Audit;
};

// Replayed into by BufferedTransaction::apply: it keeps what it is given while the writes fit CallWrites
// (one guarded update, at most one answer, audit lines, all of that one player).
class CallWritesCollector final : public UserTransaction {
public:
    // The gathered writes, or nothing when they do not fit one call's statement.
    std::optional<CallWrites> take();

    std::optional<UserRow> loadUser(const std::string&) override { return refuse(); }
    bool insertUser(const UserRow&) override { return refused(); }
    bool updateUser(const UserRow&) override { return refused(); }
    bool updateUserIfUnchanged(const UserRow& row, const UserRow& loaded, bool* conflict) override;
    std::optional<std::string> findAnswer(const std::string&, const std::string&, int64_t) override {
        return refuse();
    }
    bool storeAnswer(const std::string& uid, const std::string& fingerprint, int64_t created,
                     const std::string& answer) override;
    bool audit(const std::string& uid, int64_t dt, std::string_view op, std::string_view detail) override;
    std::vector<AuditRow> listAudit(const std::string&, int) override {
        m_Fits = false;
        return {};
    }
    bool insertToken(const std::string&, const TokenRow&) override { return refused(); }
    std::optional<TokenRow> findToken(const std::string&) override { return refuse(); }
    bool deleteToken(const std::string&) override { return refused(); }
    bool deleteFamily(const std::string&) override { return refused(); }
    bool deleteUserTokens(const std::string&) override { return refused(); }
    bool insertRestoreCode(const std::string&, const RestoreCodeRow&) override { return refused(); }
    std::optional<RestoreCodeRow> findRestoreCode(const std::string&) override { return refuse(); }
    bool markRestoreCodeUsed(const std::string&) override { return refused(); }
    bool failed() const override { return false; }

private:
    std::nullopt_t refuse() {
        m_Fits = false;
        return std::nullopt;
    }
    // Kept as written (true), so the replay goes on; take() then reports that the writes did not fit.
    bool refused() {
        m_Fits = false;
        return true;
    }

    bool m_Fits = true;
    bool m_HasUpdate = false;
    std::vector<std::string> m_Uids;  // every player the writes name (one, when they fit)
    CallWrites m_Writes;
};

}  // namespace backend
