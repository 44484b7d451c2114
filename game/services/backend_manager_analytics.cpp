// The analytics side of the hosted-services wrapper: events with converted parameters, and consent.
#include "game/services/backend_manager.h"
#include "sdk/analytics/analytics_service.h"

namespace {

// Returns a reference to the pointer itself, so the setter can assign through it; it stays null
// until then.
sdk::AnalyticsService*& AnalyticsSlot() {
    static sdk::AnalyticsService* analytics = nullptr;
    return analytics;
}

}  // namespace

void BackendManager::SetAnalyticsService(sdk::AnalyticsService* analytics) {
    AnalyticsSlot() = analytics;
}

// Without a service the event is dropped, not queued for later.
void BackendManager::Event(const std::string& eventName, const EventParams& param) {
    sdk::AnalyticsService* analytics = AnalyticsSlot();
    if (!analytics)
        return;
    std::vector<sdk::AnalyticsParameter> parameters;
    parameters.reserve(param.size());
    for (const auto& [key, value] : param)
        parameters.push_back(sdk::AnalyticsParameter::fromText(key, value));
    analytics->logEvent(eventName, parameters);
}

// Asks the service, not m_AnalyticsConsent, so the answer reflects what the connected service
// holds.
bool BackendManager::IsAnalyticsGranted() {
    const sdk::AnalyticsService* analytics = AnalyticsSlot();
    return analytics && analytics->analyticsStorage() == sdk::ConsentStatus::Granted;
}

// The choice reaches only the service connected now. SetAnalyticsService does not pass on an
// earlier choice, so the service has to be set first.
void BackendManager::SetAnalyticsConsent(bool isConsent) {
    m_AnalyticsConsent = isConsent;
    if (sdk::AnalyticsService* analytics = AnalyticsSlot()) {
        const sdk::ConsentStatus status =
            isConsent ? sdk::ConsentStatus::Granted : sdk::ConsentStatus::Denied;
        analytics->setConsent(status, status);
    }
}
