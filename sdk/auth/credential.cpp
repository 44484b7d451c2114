/*
 * Packs what a provider's sign-in returned into the common credential form that the auth service
 * sends on.
 */
#include "sdk/auth/auth_service.h"

namespace sdk {

Credential Credential::playGames(std::string serverAuthCode) {
    return {std::string(kPROVIDER_PLAY_GAMES), std::move(serverAuthCode), {}, {}};
}

Credential Credential::google(std::string identityToken) {
    return {std::string(kPROVIDER_GOOGLE), std::move(identityToken), {}, {}};
}

// The access token goes into m_Token, the field sent as "credential"; m_AccessToken is only an
// extra for oauth.
Credential Credential::facebook(std::string accessToken) {
    return {std::string(kPROVIDER_FACEBOOK), std::move(accessToken), {}, {}};
}

Credential Credential::oauth(std::string providerId, std::string identityToken, std::string rawNonce,
                             std::string accessToken) {
    return {std::move(providerId), std::move(identityToken), std::move(rawNonce), std::move(accessToken)};
}

}  // namespace sdk
