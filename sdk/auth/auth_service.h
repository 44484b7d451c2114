#pragma once
// The hosted sign-in service: who is signed in, and how to sign in, link, reload and sign out.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/functions/function_service.h"

namespace sdk {

// Provider ids as our sign-in service names them (also the path segment of /auth/signin/<provider>).
inline constexpr std::string_view kPROVIDER_PLAY_GAMES = "playgames";
inline constexpr std::string_view kPROVIDER_GOOGLE = "google";
inline constexpr std::string_view kPROVIDER_FACEBOOK = "facebook";
inline constexpr std::string_view kPROVIDER_APPLE = "apple";
inline constexpr std::string_view kPROVIDER_GAME_CENTER = "gamecenter";

enum class DependencyStatus { Available, Unavailable };

struct ProviderEntry {
    std::string m_ProviderId;
};

struct AuthUser {
    std::string m_Uid;
    bool m_IsAnonymous = false;
    std::vector<ProviderEntry> m_Providers;
};

// What a provider's sign-in gave: a token the service checks with the provider.
struct Credential {
    std::string m_ProviderId;
    std::string m_Token;        // server auth code, identity token or access token
    std::string m_RawNonce;     // generic OAuth only
    std::string m_AccessToken;  // generic OAuth only

    static Credential playGames(std::string serverAuthCode);
    static Credential google(std::string identityToken);
    static Credential facebook(std::string accessToken);
    static Credential oauth(std::string providerId, std::string identityToken, std::string rawNonce,
                            std::string accessToken);
};

// A finished task: success exactly when m_Error is empty.
struct AuthResult {
    std::string m_Error;
    bool ok() const { return m_Error.empty(); }
};

using AuthCallback = std::function<void(const AuthResult&)>;

// Callbacks run on the main thread, possibly at once inside the call. None runs after the service is gone.
class AuthService : public IdTokenSource {
public:
    ~AuthService() override = default;

    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Nothing when nobody is signed in. A kept sign-in gives a user at start, before any reload.
    virtual const std::optional<AuthUser>& currentUser() const = 0;
    // Fails at once without a current user.
    virtual void reloadUser(AuthCallback done) = 0;
    virtual void signInAnonymously(AuthCallback done) = 0;
    virtual void signInWithCredential(const Credential& credential, AuthCallback done) = 0;
    virtual void linkWithCredential(const Credential& credential, AuthCallback done) = 0;
    virtual void signOut() = 0;
};

}  // namespace sdk
