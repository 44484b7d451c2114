#pragma once
// Anonymous accounts and their tokens. Tokens are opaque random strings; only their SHA-256 hashes are
// stored. An id token proves the user for a short time; a refresh token (rotated on every use) gets new ones.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace backend {

class Store;

struct IssuedTokens {
    std::string m_Uid;
    std::string m_IdToken;
    std::string m_RefreshToken;
    int64_t m_ExpiresInSeconds = 0;
};

struct AuthSettings {
    int64_t m_IdTokenTtlMs = 3600LL * 1000;
    int64_t m_RefreshTokenTtlMs = 180LL * 24 * 3600 * 1000;
};

class AuthService {
public:
    AuthService(Store& store, AuthSettings settings) : m_Store(store), m_Settings(settings) {}

    std::optional<IssuedTokens> signUpAnonymous(int64_t now);
    // A new pair for a valid refresh token; the old one stops working.
    std::optional<IssuedTokens> refresh(const std::string& refreshToken, int64_t now);
    // The user an id token belongs to, while it is valid and the account is active or banned.
    std::optional<std::string> verify(const std::string& idToken, int64_t now);
    struct CallIdentity {
        std::string m_Uid;
        std::string m_TokenHash;  // set when the call itself must still check the token (see admitCall)
    };
    // The identity of a function call. A token this server verified before and whose expiry has not passed
    // is not read again here: its user comes from memory and its hash is handed on, so the call's first read
    // checks it is still stored (a token rotated or signed out on any server fails there). Any other token
    // is verified at once, as by verify.
    std::optional<CallIdentity> admitCall(const std::string& idToken, int64_t now);
    // A kept token its call found no longer stored: later calls with it are read afresh (and refused) before
    // they count against its former owner's call rate.
    void forgetToken(const std::string& tokenHash);
    struct UserInfo {
        std::string m_Uid;
        bool m_IsAnonymous = true;
    };
    std::optional<UserInfo> userInfo(const std::string& uid);
    // Ends the sign-in the id token belongs to (its refresh token too).
    bool signOut(const std::string& idToken);

private:
    std::optional<IssuedTokens> issue(class UserTransaction& tx, const std::string& uid, int64_t now);

    struct KnownToken {
        std::string m_Uid;
        int64_t m_Expires = 0;
    };
    static constexpr size_t kKNOWN_TOKENS_MAX = 1 << 16;

    Store& m_Store;
    AuthSettings m_Settings;
    // Token hash -> its user and expiry, which never change for a stored token; only the row's presence does.
    std::mutex m_KnownMutex;
    std::unordered_map<std::string, KnownToken> m_Known;
};

}  // namespace backend
