#include "backend/store/buffered_transaction.h"

namespace backend {
namespace {

ApplyResult applied(bool ok) {
    return ok ? ApplyResult::Applied : ApplyResult::Failed;
}

}  // namespace

std::optional<UserRow> BufferedTransaction::loadUser(const std::string& uid) {
    if (auto it = m_Written.find(uid); it != m_Written.end())
        return it->second;
    auto row = m_Snapshot.loadUser(uid);
    if (row)
        m_Loaded.emplace(uid, *row);
    return row;
}

bool BufferedTransaction::insertUser(const UserRow& row) {
    m_Written[row.m_Uid] = row;
    return keep([row](UserTransaction& w) { return applied(w.insertUser(row)); });
}

bool BufferedTransaction::updateUser(const UserRow& row) {
    auto loaded = m_Loaded.find(row.m_Uid);
    if (loaded == m_Loaded.end() || m_Written.count(row.m_Uid)) {
        // Inserted by this transaction, or already guarded by an earlier update of it.
        m_Written[row.m_Uid] = row;
        return keep([row](UserTransaction& w) { return applied(w.updateUser(row)); });
    }
    bool conflict = false;
    return updateUserIfUnchanged(row, loaded->second, &conflict);
}

bool BufferedTransaction::updateUserIfUnchanged(const UserRow& row, const UserRow& loaded, bool*) {
    m_Written[row.m_Uid] = row;
    return keep([row, loaded](UserTransaction& w) {
        bool conflict = false;
        if (w.updateUserIfUnchanged(row, loaded, &conflict))
            return ApplyResult::Applied;
        return conflict ? ApplyResult::Conflict : ApplyResult::Failed;
    });
}

std::optional<std::string> BufferedTransaction::findAnswer(const std::string& uid,
                                                           const std::string& fingerprint,
                                                           int64_t notBefore) {
    return m_Snapshot.findAnswer(uid, fingerprint, notBefore);
}

std::optional<UserRow> BufferedTransaction::loadUserWithAnswer(const std::string& uid,
                                                               const std::string& fingerprint,
                                                               int64_t notBefore,
                                                               std::optional<std::string>& answer) {
    if (m_Written.count(uid))
        return UserTransaction::loadUserWithAnswer(uid, fingerprint, notBefore, answer);
    auto row = m_Snapshot.loadUserWithAnswer(uid, fingerprint, notBefore, answer);
    if (row)
        m_Loaded.emplace(uid, *row);
    return row;
}

CallReadResult BufferedTransaction::loadForCall(const CallRead& read) {
    if (m_Written.count(read.m_Uid))
        return UserTransaction::loadForCall(read);
    CallReadResult out = m_Snapshot.loadForCall(read);
    if (out.m_Row)
        m_Loaded.emplace(read.m_Uid, *out.m_Row);
    return out;
}

bool BufferedTransaction::storeAnswer(const std::string& uid, const std::string& fingerprint, int64_t created,
                                      const std::string& answer) {
    return keep(
        [=](UserTransaction& w) { return applied(w.storeAnswer(uid, fingerprint, created, answer)); });
}

bool BufferedTransaction::audit(const std::string& uid, int64_t dt, std::string_view op,
                                std::string_view detail) {
    return keep([uid, dt, op = std::string(op), detail = std::string(detail)](UserTransaction& w) {
        return applied(w.audit(uid, dt, op, detail));
    });
}

std::vector<AuditRow> BufferedTransaction::listAudit(const std::string& uid, int limit) {
    return m_Snapshot.listAudit(uid, limit);
}

bool BufferedTransaction::insertToken(const std::string& hash, const TokenRow& row) {
    return keep([=](UserTransaction& w) { return applied(w.insertToken(hash, row)); });
}

std::optional<TokenRow> BufferedTransaction::findToken(const std::string& hash) {
    return m_Snapshot.findToken(hash);
}

bool BufferedTransaction::deleteToken(const std::string& hash) {
    return keep([=](UserTransaction& w) { return applied(w.deleteToken(hash)); });
}

bool BufferedTransaction::deleteFamily(const std::string& family) {
    return keep([=](UserTransaction& w) { return applied(w.deleteFamily(family)); });
}

bool BufferedTransaction::deleteUserTokens(const std::string& uid) {
    return keep([=](UserTransaction& w) { return applied(w.deleteUserTokens(uid)); });
}

bool BufferedTransaction::insertRestoreCode(const std::string& hash, const RestoreCodeRow& row) {
    return keep([=](UserTransaction& w) { return applied(w.insertRestoreCode(hash, row)); });
}

std::optional<RestoreCodeRow> BufferedTransaction::findRestoreCode(const std::string& hash) {
    return m_Snapshot.findRestoreCode(hash);
}

bool BufferedTransaction::markRestoreCodeUsed(const std::string& hash) {
    return keep([=](UserTransaction& w) { return applied(w.markRestoreCodeUsed(hash)); });
}

ApplyResult BufferedTransaction::apply(UserTransaction& writer) const {
    for (const auto& write : m_Writes) {
        ApplyResult r = write(writer);
        if (r != ApplyResult::Applied)
            return r;
    }
    return writer.failed() ? ApplyResult::Failed : ApplyResult::Applied;
}

}  // namespace backend
