#pragma once
// Connects the play events to the outside services for a run: the analytics service, the social SDK (started
// here for its event log) and the attribution service that boot starts. Analytics storage starts denied when
// the player declined consent; the privacy flow sets it after sign-in (BackendManager::SetAnalyticsConsent).
#include <optional>

namespace sdk {
class AnalyticsService;
class AttributionService;
class SocialService;
}  // namespace sdk

namespace PlayEvents {

// The services must outlive the run; `consentAnswer` is the consent service's stored answer, if any.
void Connect(sdk::AnalyticsService* analytics, sdk::SocialService* social,
             sdk::AttributionService* attribution, std::optional<bool> consentAnswer);
void Disconnect();

}  // namespace PlayEvents
