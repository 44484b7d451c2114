/*
 * Owns one instance of each desktop service and hands out references to them, so the game reaches
 * them all through a single object. The constructor turns the Options into the services, and
 * update() must then run on each frame for the simulated ones to make progress. Calls made through
 * functions() draw their tokens from the object behind auth(), which ties the lifetimes of those
 * two together.
 */
#pragma once
// Every outside service of the game as our desktop stand-ins, built from one settings file.
#include <filesystem>
#include <memory>
#include <string>

#include "sdk/ads/simulated_ad_network.h"
#include "sdk/analytics/file_analytics.h"
#include "sdk/attribution/attribution_service.h"
#include "sdk/auth/http_auth_service.h"
#include "sdk/auth/platform_sign_in.h"
#include "sdk/consent/consent_service.h"
#include "sdk/device/device_info.h"
#include "sdk/device/runtime_permissions.h"
#include "sdk/functions/http_function_service.h"
#include "sdk/notifications/file_notifications.h"
#include "sdk/offerwall/simulated_offerwall.h"
#include "sdk/online/online_services.h"
#include "sdk/push/push_service.h"
#include "sdk/review/review_service.h"
#include "sdk/social/social_service.h"
#include "sdk/tracking/tracking_permission.h"
#include "sdk/vibration/vibration.h"

namespace engine::net {
// A forward declaration is enough, since this header only names WebClient in a reference.
class WebClient;
}

namespace sdk {

// The references from the accessors stay valid as long as this object lives, since no member
// replaces a service after construction.
class DesktopServices {
public:
    struct Options {
        std::filesystem::path m_DataFolder;
        std::string m_ServerUrl;               // the game server, e.g. http://127.0.0.1:8080
        std::filesystem::path m_SettingsFile;  // empty: <data>/services.json (a missing file means defaults)
        std::string m_SettingsText;            // when not empty, used instead of any file (tests)
    };

    // `client` must outlive the services.
    DesktopServices(engine::net::WebClient& client, const Options& options);
    ~DesktopServices();
    // Deleting the copy operations also leaves the class without move operations, so the services
    // held by value keep their addresses.
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    HttpAuthService& auth() { return *m_Auth; }
    HttpFunctionService& functions() { return *m_Functions; }
    PlatformSignIn& platformSignIn() { return *m_PlatformSignIn; }
    SimulatedAdNetwork& ads() { return *m_Ads; }
    SimulatedOfferwall& offerwall() { return *m_Offerwall; }
    SimulatedConsent& consent() { return *m_Consent; }
    TrackingPermission& tracking() { return *m_Tracking; }
    FileAnalytics& analytics() { return *m_Analytics; }
    // Attribution, push and online are plain members, built by their default constructors before
    // the constructor body runs, and they receive no settings section.
    AttributionService& attribution() { return m_Attribution; }
    PushService& push() { return m_Push; }
    FileNotifications& notifications() { return *m_Notifications; }
    ReviewService& review() { return *m_Review; }
    SocialService& social() { return *m_Social; }
    OnlineServices& online() { return m_Online; }
    Vibration& vibration() { return *m_Vibration; }
    DeviceInfo& device() { return *m_Device; }
    RuntimePermissions& permissions() { return *m_Permissions; }

    // One frame of every simulated service (main thread).
    void update();

private:
    // Keep m_Auth above m_Functions. Members are destroyed in reverse order, so the function
    // service goes first and its pointer to the auth service never dangles.
    std::unique_ptr<HttpAuthService> m_Auth;
    std::unique_ptr<HttpFunctionService> m_Functions;
    std::unique_ptr<PlatformSignIn> m_PlatformSignIn;
    std::unique_ptr<SimulatedAdNetwork> m_Ads;
    std::unique_ptr<SimulatedOfferwall> m_Offerwall;
    std::unique_ptr<SimulatedConsent> m_Consent;
    std::unique_ptr<TrackingPermission> m_Tracking;
    std::unique_ptr<FileAnalytics> m_Analytics;
    AttributionService m_Attribution;
    PushService m_Push;
    std::unique_ptr<FileNotifications> m_Notifications;
    std::unique_ptr<ReviewService> m_Review;
    std::unique_ptr<SocialService> m_Social;
    OnlineServices m_Online;
    std::unique_ptr<Vibration> m_Vibration;
    std::unique_ptr<DeviceInfo> m_Device;
    std::unique_ptr<RuntimePermissions> m_Permissions;
};

}  // namespace sdk
