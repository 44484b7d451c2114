/*
 * Answers every sign-in request straight from the settings, calling the callback before the method
 * returns. authenticate() has to run before requestServerSideAccess(), which depends on the flag
 * it leaves behind; the social and phone maker's sign-ins look at m_Available directly and need no
 * earlier call.
 */
#include "sdk/auth/platform_sign_in.h"

#include "sdk/common/json_fields.h"

namespace sdk {

void PlatformSignIn::applySettings(Settings& settings, std::string_view sectionJson) {
    const auto section = fields::object(sectionJson);
    fields::read(section, "available", settings.m_Available);
    fields::read(section, "serverAuthCode", settings.m_ServerAuthCode);
    fields::read(section, "accessToken", settings.m_AccessToken);
    fields::read(section, "identityToken", settings.m_IdentityToken);
}

void PlatformSignIn::authenticate(const std::function<void(bool, std::string)>& done) {
    m_Authenticated = m_Settings.m_Available;
    done(m_Authenticated, m_Authenticated ? "" : "not signed in: no platform account on this device");
}

void PlatformSignIn::requestServerSideAccess(bool, const std::function<void(std::string)>& done) {
    done(m_Authenticated ? m_Settings.m_ServerAuthCode : std::string());
}

void PlatformSignIn::socialAuthenticate(const std::function<void(std::string)>& done) {
    done(m_Settings.m_Available ? m_Settings.m_AccessToken : std::string());
}

void PlatformSignIn::appleSignIn(const std::function<void(std::string, std::string)>& done) {
    // Both conditions are needed: an available account without an identity token still takes the
    // error path, so a success never carries an empty token.
    if (m_Settings.m_Available && !m_Settings.m_IdentityToken.empty()) {
        done({}, m_Settings.m_IdentityToken);
    } else {
        done("not signed in: no account on this device", {});
    }
}

}  // namespace sdk
