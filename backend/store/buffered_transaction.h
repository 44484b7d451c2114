#pragma once
// A transaction whose reads come from a committed snapshot and whose writes are kept as a list, applied later
// on the writing connection in one go. The player's row is written only if it is still as it was read.
#include <functional>
#include <map>
#include <vector>

#include "backend/store/store.h"

namespace backend {

enum class ApplyResult { Applied, Conflict, Failed };

class BufferedTransaction final : public UserTransaction {
public:
    explicit BufferedTransaction(UserTransaction& snapshot) : m_Snapshot(snapshot) {}

    std::optional<UserRow> loadUser(const std::string& uid) override;
    bool insertUser(const UserRow& row) override;
    bool updateUser(const UserRow& row) override;
    bool updateUserIfUnchanged(const UserRow& row, const UserRow& loaded, bool* conflict) override;
    std::optional<std::string> findAnswer(const std::string& uid, const std::string& fingerprint,
                                          int64_t notBefore) override;
    std::optional<UserRow> loadUserWithAnswer(const std::string& uid, const std::string& fingerprint,
                                              int64_t notBefore, std::optional<std::string>& answer) override;
    CallReadResult loadForCall(const CallRead& read) override;
    bool storeAnswer(const std::string& uid, const std::string& fingerprint, int64_t created,
                     const std::string& answer) override;
    bool audit(const std::string& uid, int64_t dt, std::string_view op, std::string_view detail) override;
    std::vector<AuditRow> listAudit(const std::string& uid, int limit) override;
    bool insertToken(const std::string& hash, const TokenRow& row) override;
    std::optional<TokenRow> findToken(const std::string& hash) override;
    bool deleteToken(const std::string& hash) override;
    bool deleteFamily(const std::string& family) override;
    bool deleteUserTokens(const std::string& uid) override;
    bool insertRestoreCode(const std::string& hash, const RestoreCodeRow& row) override;
    std::optional<RestoreCodeRow> findRestoreCode(const std::string& hash) override;
    bool markRestoreCodeUsed(const std::string& hash) override;
    bool failed() const override { return m_Snapshot.failed(); }

    bool empty() const { return m_Writes.empty(); }
    // Replays the kept writes on `writer`, in order.
    ApplyResult apply(UserTransaction& writer) const;

private:
    using Write = std::function<ApplyResult(UserTransaction&)>;
    bool keep(Write write) {
        m_Writes.push_back(std::move(write));
        return true;
    }

    UserTransaction& m_Snapshot;
    std::map<std::string, UserRow> m_Loaded;  // rows as read, the guard of their update
    std::map<std::string, UserRow>
        m_Written;  // rows as this transaction left them (read back by later loads)
    std::vector<Write> m_Writes;
};

}  // namespace backend
