/*
 * Answers sign-in with the configured token and records app events, in memory and, when a file is
 * set, on disk. Events are accepted only after initialize() or authenticate() has run.
 */
#include "sdk/social/social_service.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "sdk/common/files.h"
#include "sdk/common/json_fields.h"

namespace sdk {

void SocialService::applySettings(Settings& settings, std::string_view sectionJson) {
    fields::read(fields::object(sectionJson), "accessToken", settings.m_AccessToken);
}

std::filesystem::path SocialService::defaultFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "analytics" / "social_events.jsonl";
}

void SocialService::authenticate(const std::function<void(std::string)>& done) {
    if (!m_Initialized) {
        m_Initialized = true;  // signing in starts the SDK
    }
    // An empty token is passed on as it is; the caller has to treat it as a cancelled sign-in.
    done(m_Settings.m_AccessToken);
}

bool SocialService::logAppEvent(const SocialAppEvent& event) {
    if (!m_Initialized) {
        return false;
    }
    const std::string_view name = event.m_Name;
    // "level_up" passes, while "level-up" or a name of 41 characters is refused and recorded
    // nowhere.
    if (name.empty() || name.size() > 40 || !std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
        })) {
        engine::logWarning("social: app event dropped, invalid name");
        return false;
    }
    m_Logged.push_back(event);
    // Without a file the event stays in m_Logged only. Otherwise each event is appended as one
    // JSON object, its parameters nested under "params".
    if (!m_Settings.m_File.empty()) {
        engine::json::Value params = engine::json::Value::object();
        for (const auto& [key, value] : event.m_Parameters) {
            params[key] = value;
        }
        appendLine(m_Settings.m_File,
                   engine::json::dump(
                       {{"event", event.m_Name}, {"valueToSum", event.m_ValueToSum}, {"params", params}}));
    }
    return true;
}

}  // namespace sdk
