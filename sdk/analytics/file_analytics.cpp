/*
 * Writes analytics events and consent answers as JSON objects, one per line, to the file named in
 * the settings. The constructor copies the default consent into the live state, setConsent
 * replaces it, and logEvent checks it before writing. Both kinds of line take their time from
 * nowMs, so a clock in the settings controls every timestamp.
 */
#include "sdk/analytics/file_analytics.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "sdk/common/files.h"
#include "sdk/common/json_fields.h"

namespace sdk {

using engine::json::Value;

namespace {

const char* statusName(ConsentStatus status) {
    return status == ConsentStatus::Granted ? "granted" : "denied";
}

bool validName(std::string_view name) {
    return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative char values.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

}  // namespace

void FileAnalytics::applySettings(Settings& settings, std::string_view sectionJson) {
    const auto section = fields::object(sectionJson);
    fields::read(section, "enabled", settings.m_Enabled);
    std::string consent;
    fields::read(section, "defaultConsent", consent);
    // One setting governs both kinds of consent; other text leaves both defaults as they are.
    if (consent == "granted" || consent == "denied") {
        settings.m_DefaultAnalyticsStorage = settings.m_DefaultAdStorage =
            consent == "granted" ? ConsentStatus::Granted : ConsentStatus::Denied;
    }
}

std::filesystem::path FileAnalytics::defaultFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "analytics" / "events.jsonl";
}

// m_Settings is declared first and so initialized first; the consent members must read it and not
// the parameter, which has been moved from.
FileAnalytics::FileAnalytics(Settings settings)
    : m_Settings(std::move(settings)),
      m_AnalyticsStorage(m_Settings.m_DefaultAnalyticsStorage),
      m_AdStorage(m_Settings.m_DefaultAdStorage) {}

long long FileAnalytics::nowMs() const {
    const auto now = m_Settings.m_Clock ? m_Settings.m_Clock() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

void FileAnalytics::logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    // Only analytics consent stops events. Ad consent is merely recorded in each line.
    if (!m_Settings.m_Enabled || m_AnalyticsStorage == ConsentStatus::Denied) {
        return;
    }
    if (!validName(name)) {
        // A rejected name can be of any length, so the log gets at most its first 60 characters.
        engine::logWarning("analytics: event dropped, invalid name: " + std::string(name.substr(0, 60)));
        return;
    }
    Value params = Value::object();
    for (const auto& parameter : parameters) {
        // visit passes on the held type, so numbers stay JSON numbers. If a name occurs twice, the
        // later value wins.
        std::visit([&](const auto& value) { params[parameter.m_Name] = value; }, parameter.m_Value);
    }
    Value line{{"time", nowMs()},
               {"event", std::string(name)},
               {"params", std::move(params)},
               {"adStorage", statusName(m_AdStorage)}};
    appendLine(m_Settings.m_File, engine::json::dump(line));
}

void FileAnalytics::setConsent(ConsentStatus analyticsStorage, ConsentStatus adStorage) {
    // The first answer is written even when it equals the default: the file then tells what the game decided.
    if (m_ConsentWritten && analyticsStorage == m_AnalyticsStorage && adStorage == m_AdStorage) {
        return;
    }
    m_ConsentWritten = true;
    // Stored before the enabled check, so analyticsStorage() returns the game's answer even when
    // nothing is written.
    m_AnalyticsStorage = analyticsStorage;
    m_AdStorage = adStorage;
    if (!m_Settings.m_Enabled) {
        return;
    }
    Value line{{"time", nowMs()},
               {"consent",
                {{"analyticsStorage", statusName(analyticsStorage)}, {"adStorage", statusName(adStorage)}}}};
    appendLine(m_Settings.m_File, engine::json::dump(line));
}

}  // namespace sdk
