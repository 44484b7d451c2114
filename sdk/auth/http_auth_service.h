#pragma once
// Our sign-in service client: `storyserver`'s /auth endpoints, with the sign-in kept in the data folder.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "sdk/auth/auth_service.h"

namespace engine::net {
class WebClient;
}

namespace sdk {

class HttpAuthService : public AuthService {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    struct Settings {
        std::string m_BaseUrl;
        std::filesystem::path m_DataFolder;  // the kept sign-in lives in <data>/auth/session.json
        double m_TimeoutSeconds = 30.0;
        double m_RefreshMarginSeconds = 300.0;  // renew the id token this long before it expires
        bool m_DependenciesAvailable = true;    // what the dependency check reports ("dependencies" setting)
        Clock m_Clock;                          // empty: the steady clock
    };

    // Reads "auth" settings ({"dependencies": "available" | "unavailable", "refreshMarginSeconds": n}).
    static void applySettings(Settings& settings, std::string_view sectionJson);

    HttpAuthService(engine::net::WebClient& client, Settings settings);
    ~HttpAuthService() override;

    void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    const std::optional<AuthUser>& currentUser() const override;
    void reloadUser(AuthCallback done) override;
    void signInAnonymously(AuthCallback done) override;
    void signInWithCredential(const Credential& credential, AuthCallback done) override;
    void linkWithCredential(const Credential& credential, AuthCallback done) override;
    void signOut() override;
    void fetchIdToken(bool forceRefresh, std::function<void(std::string)> done) override;

    std::filesystem::path sessionFile() const;

    struct Impl;

private:
    std::shared_ptr<Impl> m_Impl;
};

}  // namespace sdk
