#pragma once
// The platform's own sign-in providers (the game-platform account, the social network, the phone maker's
// account). None exists on a desktop: unless settings say otherwise, each answers "not signed in" at once, so
// the game's cancel and failure paths run.
#include <functional>
#include <string>
#include <string_view>

namespace sdk {

class PlatformSignIn {
public:
    struct Settings {
        bool m_Available = false;      // pretend a provider account exists (tests, demos)
        std::string m_ServerAuthCode;  // what server-side access answers when available
        std::string m_AccessToken;     // what the social sign-in answers when available
        std::string m_IdentityToken;   // what the phone maker's sign-in answers when available
    };
    // Reads "platformSignIn" settings: {"available": bool, "serverAuthCode", "accessToken", "identityToken"}.
    static void applySettings(Settings& settings, std::string_view sectionJson);

    PlatformSignIn() = default;
    explicit PlatformSignIn(Settings settings) : m_Settings(std::move(settings)) {}

    // Makes the game platform the social sign-in provider (nothing to do on a desktop).
    void activate() { m_Activated = true; }
    bool isActivated() const { return m_Activated; }
    // Game-platform account of the local player: (signed in, message).
    void authenticate(const std::function<void(bool, std::string)>& done);
    bool isAuthenticated() const { return m_Authenticated; }
    // A one-time code the server exchanges with the platform; "" when unavailable.
    void requestServerSideAccess(bool forceRefresh, const std::function<void(std::string)>& done);
    // Social network access token; "" = cancelled.
    void socialAuthenticate(const std::function<void(std::string)>& done);
    // Phone maker's sign-in: (error, identity token).
    void appleSignIn(const std::function<void(std::string, std::string)>& done);

private:
    Settings m_Settings;
    bool m_Authenticated = false;
    bool m_Activated = false;
};

}  // namespace sdk
