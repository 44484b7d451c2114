/*
 * Issues, rotates, checks and ends pairs of id and refresh tokens. The two tokens of a pair share
 * one random family value, which is how a refresh or a sign-out removes them together. Writes run
 * in a store transaction whose lambda chooses commit or rollback, and new tokens are handed out
 * only after the store reports success. admitCall and forgetToken also share an in-memory map,
 * guarded by m_KnownMutex.
 */
#include "backend/auth/auth_service.h"

#include <iterator>

#include "backend/auth/secrets.h"
#include "backend/store/store.h"
#include "engine/core/log.h"

namespace backend {

// Runs inside the caller's transaction and commits nothing itself. On nullopt the caller has to
// roll back, because the id row may already be in when the refresh row fails.
std::optional<IssuedTokens> AuthService::issue(UserTransaction& tx, const std::string& uid, int64_t now) {
    auto id = randomToken(32);
    auto refresh = randomToken(32);
    auto family = randomAlnum(22);
    if (!id || !refresh || !family)
        return std::nullopt;
    if (!tx.insertToken(sha256Hex(*id), {uid, "id", *family, now + m_Settings.m_IdTokenTtlMs}) ||
        !tx.insertToken(sha256Hex(*refresh), {uid, "refresh", *family, now + m_Settings.m_RefreshTokenTtlMs}))
        return std::nullopt;
    // The lifetime is handed out in seconds: the default 3,600,000 ms becomes 3600.
    return IssuedTokens{uid, *id, *refresh, m_Settings.m_IdTokenTtlMs / 1000};
}

std::optional<IssuedTokens> AuthService::signUpAnonymous(int64_t now) {
    auto uid = randomAlnum(22);  // 130 random bits
    if (!uid)
        return std::nullopt;
    std::optional<IssuedTokens> out;
    bool ok = m_Store.transactUser(*uid, [&](UserTransaction& tx) {
        out.reset();
        UserRow row;
        row.m_Uid = *uid;
        row.m_Record = "";
        row.m_Server = "{}";
        row.m_Created = now;
        if (!tx.insertUser(row))
            return TxResult::Rollback;
        out = issue(tx, *uid, now);
        if (out)
            tx.audit(*uid, now, "account", "anonymous sign-up");
        return out ? TxResult::Commit : TxResult::Rollback;
    });
    // out may already hold tokens when the commit fails, so the store's result decides whether
    // they are returned.
    if (!ok)
        return std::nullopt;
    return out;
}

std::optional<IssuedTokens> AuthService::refresh(const std::string& refreshToken, int64_t now) {
    std::optional<IssuedTokens> out;
    bool ok = m_Store.transact([&](UserTransaction& tx) {
        const std::string hash = sha256Hex(refreshToken);
        auto token = tx.findToken(hash);
        // A token is still good at the exact millisecond it expires; it is refused from the next
        // one on.
        if (!token || token->m_Kind != "refresh" || token->m_Expires < now)
            return TxResult::Rollback;
        auto user = tx.loadUser(token->m_Uid);
        if (!user || user->m_State == "deleted")
            return TxResult::Rollback;
        // Deletion and re-issue share the transaction, so if issue fails the rollback brings the
        // old pair back and the client can try again.
        if (!tx.deleteFamily(token->m_Family))
            return TxResult::Rollback;  // rotation: the old pair ends
        out = issue(tx, token->m_Uid, now);
        return out ? TxResult::Commit : TxResult::Rollback;
    });
    if (!ok)
        return std::nullopt;
    return out;
}

std::optional<std::string> AuthService::verify(const std::string& idToken, int64_t now) {
    // A token from randomToken(32) has 43 characters, so the cap refuses oversized input before it
    // is hashed or looked up.
    if (idToken.empty() || idToken.size() > 256)
        return std::nullopt;
    std::optional<std::string> out;
    bool ok = m_Store.read([&](UserTransaction& tx) {
        auto token = tx.findToken(sha256Hex(idToken));
        if (token && token->m_Kind == "id" && token->m_Expires >= now)
            out = token->m_Uid;
    });
    return ok ? out : std::nullopt;
}

void AuthService::forgetToken(const std::string& tokenHash) {
    std::lock_guard lock(m_KnownMutex);
    m_Known.erase(tokenHash);
}

std::optional<AuthService::CallIdentity> AuthService::admitCall(const std::string& idToken, int64_t now) {
    if (idToken.empty() || idToken.size() > 256)
        return std::nullopt;
    std::string hash = sha256Hex(idToken);
    {
        std::lock_guard lock(m_KnownMutex);
        // A hit returns the hash as well, which tells the caller that the row was not read and
        // still has to be checked.
        if (auto it = m_Known.find(hash); it != m_Known.end() && it->second.m_Expires >= now)
            return CallIdentity{it->second.m_Uid, std::move(hash)};
    }
    std::optional<TokenRow> token;
    // The store is read without holding m_KnownMutex, so a slow read does not hold up other calls.
    // Two threads may read the same token; the later emplace then changes nothing.
    bool ok = m_Store.read([&](UserTransaction& tx) { token = tx.findToken(hash); });
    if (!ok || !token || token->m_Kind != "id" || token->m_Expires < now)
        return std::nullopt;
    std::lock_guard lock(m_KnownMutex);
    if (m_Known.size() >= kKNOWN_TOKENS_MAX) {
        for (auto it = m_Known.begin(); it != m_Known.end();)  // expired ones first, everything if none
            it = it->second.m_Expires < now ? m_Known.erase(it) : std::next(it);
        if (m_Known.size() >= kKNOWN_TOKENS_MAX)
            m_Known.clear();
    }
    m_Known.emplace(hash, KnownToken{token->m_Uid, token->m_Expires});
    // The empty hash means the token was read just now and needs no second check.
    return CallIdentity{token->m_Uid, std::string()};
}

std::optional<AuthService::UserInfo> AuthService::userInfo(const std::string& uid) {
    std::optional<UserInfo> out;
    bool ok = m_Store.read([&](UserTransaction& tx) {
        if (auto row = tx.loadUser(uid); row && row->m_State != "deleted")
            out = UserInfo{uid, row->m_IsAnonymous};
    });
    return ok ? out : std::nullopt;
}

// Expiry is not tested, so an expired id token that is still stored can end its sign-in. m_Known
// is left alone: a later hit there hands on the hash, and the call's own read finds the row gone.
bool AuthService::signOut(const std::string& idToken) {
    return m_Store.transact([&](UserTransaction& tx) {
        auto token = tx.findToken(sha256Hex(idToken));
        if (!token || token->m_Kind != "id")
            return TxResult::Rollback;
        return tx.deleteFamily(token->m_Family) ? TxResult::Commit : TxResult::Rollback;
    });
}

}  // namespace backend
