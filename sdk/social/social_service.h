#pragma once
// The social network's SDK: sign-in token and app events.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct SocialAppEvent {
    std::string m_Name;
    float m_ValueToSum = 0.0f;
    std::map<std::string, std::string> m_Parameters;
};

class SocialService {
public:
    struct Settings {
        std::filesystem::path m_File;  // usually <data>/analytics/social_events.jsonl; empty keeps none
        std::string m_AccessToken;     // what authenticate() answers; "" = no account (cancelled)
    };
    // Reads "social" settings: {"accessToken": "..."}.
    static void applySettings(Settings& settings, std::string_view sectionJson);
    static std::filesystem::path defaultFile(const std::filesystem::path& dataFolder);

    SocialService() = default;
    explicit SocialService(Settings settings) : m_Settings(std::move(settings)) {}

    void initialize() { m_Initialized = true; }
    bool isInitialized() const { return m_Initialized; }
    // Answers at once.
    void authenticate(const std::function<void(std::string accessToken)>& done);
    // Dropped (false) before initialize(); the event name must be 1..40 of [A-Za-z0-9_].
    bool logAppEvent(const SocialAppEvent& event);
    const std::vector<SocialAppEvent>& logged() const { return m_Logged; }

private:
    Settings m_Settings;
    bool m_Initialized = false;
    std::vector<SocialAppEvent> m_Logged;
};

}  // namespace sdk
