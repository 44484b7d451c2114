#pragma once
// The privacy popups' templates, and the device services they and the title start: the consent form on
// screen, the offerwall's wall, reminders, review, vibration and the online services core. The game calls
// Install once at start-up with its stand-ins.
#include <functional>
#include <map>
#include <string>

class SLayer;

namespace sdk {
class AdNetwork;
class AnalyticsService;
class DeviceInfo;
class NotificationService;
class OnlineServices;
class ReviewService;
class RuntimePermissions;
class SimulatedConsent;
class SimulatedOfferwall;
class TrackingPermission;
class Vibration;
}  // namespace sdk

namespace PrivacyScreens {

struct Services {
    sdk::SimulatedConsent* m_Consent = nullptr;
    sdk::TrackingPermission* m_Tracking = nullptr;
    sdk::AdNetwork* m_Ads = nullptr;
    sdk::AnalyticsService* m_Analytics = nullptr;
    sdk::SimulatedOfferwall* m_Offerwall = nullptr;
    sdk::NotificationService* m_Notifications = nullptr;
    sdk::DeviceInfo* m_Device = nullptr;
    sdk::RuntimePermissions* m_Permissions = nullptr;
    sdk::ReviewService* m_Review = nullptr;
    sdk::OnlineServices* m_Online = nullptr;
    sdk::Vibration* m_Vibration = nullptr;
};

void RegisterTemplates();
// Every service must outlive the game's run.
void Install(const Services& services);
// The bot answers the consent form (as the services settings' "formAnswer" says: agree by default), the age
// question (25, personalised ads allowed) and, when a wall opens, completes its first offer and closes it.
void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions);

}  // namespace PrivacyScreens
