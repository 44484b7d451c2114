/*
 * Hands the service pointers of a run to the managers that use them; Disconnect clears the same
 * three, so that none of them keeps a pointer past the run.
 */
#include "game/services/play_events.h"

#include "game/services/attribution_manager.h"
#include "game/services/backend_manager.h"
#include "game/services/social_manager.h"
#include "sdk/analytics/analytics_service.h"
#include "sdk/social/social_service.h"

namespace PlayEvents {

void Connect(sdk::AnalyticsService* analytics, sdk::SocialService* social,
             sdk::AttributionService* attribution, std::optional<bool> consentAnswer) {
    BackendManager::SetAnalyticsService(analytics);
    // Acts on a stored refusal alone: with no answer, or a yes, the service's consent state is
    // left as it is.
    if (analytics && consentAnswer && !*consentAnswer)
        analytics->setConsent(sdk::ConsentStatus::Denied, sdk::ConsentStatus::Denied);
    if (social)
        social->initialize();
    SocialManager::SetService(social);
    AttributionManager::SetService(attribution);
}

void Disconnect() {
    BackendManager::SetAnalyticsService(nullptr);
    SocialManager::SetService(nullptr);
    AttributionManager::SetService(nullptr);
}

}  // namespace PlayEvents
