#pragma once
// Analytics stand-in: events become JSON lines in a file.
#include <chrono>
#include <filesystem>
#include <functional>

#include "sdk/analytics/analytics_service.h"

namespace sdk {

class FileAnalytics : public AnalyticsService {
public:
    struct Settings {
        std::filesystem::path m_File;  // usually <data>/analytics/events.jsonl
        bool m_Enabled = true;
        ConsentStatus m_DefaultAnalyticsStorage = ConsentStatus::Granted;
        ConsentStatus m_DefaultAdStorage = ConsentStatus::Granted;
        std::function<std::chrono::system_clock::time_point()> m_Clock;  // empty: the system clock
    };
    // Reads "analytics" settings: {"enabled": bool, "defaultConsent": "granted" | "denied"}.
    static void applySettings(Settings& settings, std::string_view sectionJson);
    static std::filesystem::path defaultFile(const std::filesystem::path& dataFolder);

    explicit FileAnalytics(Settings settings);

    // One line {"time": ms, "event": name, "params": {...}, "adStorage": "granted"|"denied"}; nothing while
    // analytics storage is denied or the service is switched off. Names must be 1..40 of [A-Za-z0-9_].
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    // Writes a {"time", "consent": {"analyticsStorage", "adStorage"}} line the first time and when it
    // changes.
    void setConsent(ConsentStatus analyticsStorage, ConsentStatus adStorage) override;

    ConsentStatus analyticsStorage() const override { return m_AnalyticsStorage; }
    ConsentStatus adStorage() const { return m_AdStorage; }

private:
    long long nowMs() const;

    Settings m_Settings;
    ConsentStatus m_AnalyticsStorage;
    ConsentStatus m_AdStorage;
    bool m_ConsentWritten = false;
};

}  // namespace sdk
