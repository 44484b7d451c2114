/*
 * Builds the desktop services from one ServiceSettings object and steps those that need a call
 * each frame. For each service the constructor fills a Settings struct, starting with values
 * derived from the options such as the server URL or a file in the data folder, and in all but one
 * case hands it the matching section through applySettings. The finished struct goes to the
 * service's constructor. Auth comes first because the function service takes a pointer to it.
 */
#include "sdk/desktop/desktop_services.h"

#include "sdk/common/service_settings.h"

namespace sdk {

DesktopServices::DesktopServices(engine::net::WebClient& client, const Options& options) {
    // The first source that is set wins: m_SettingsText, then m_SettingsFile, then services.json
    // in the data folder. With a data folder "save" and both others empty, save/services.json is
    // loaded.
    const ServiceSettings settings =
        !options.m_SettingsText.empty()
            ? ServiceSettings::fromText(options.m_SettingsText)
            : ServiceSettings::load(options.m_SettingsFile.empty() ? options.m_DataFolder / "services.json"
                                                                   : options.m_SettingsFile);
    const auto& data = options.m_DataFolder;

    HttpAuthService::Settings auth;
    // The URL and the data folder go in before applySettings, so whatever the section writes comes
    // last and takes precedence over them.
    auth.m_BaseUrl = options.m_ServerUrl;
    auth.m_DataFolder = data;
    HttpAuthService::applySettings(auth, settings.section("auth"));
    m_Auth = std::make_unique<HttpAuthService>(client, auth);

    // No section is read for the function service: only the base URL is set here, so the timeout
    // stays at its default of 30 seconds and the clock at the steady clock.
    HttpFunctionService::Settings functions;
    functions.m_BaseUrl = options.m_ServerUrl;
    // The auth service doubles as the source of bearer tokens. The function service keeps the raw
    // pointer, so m_Auth must be built before this line and must not be replaced later.
    m_Functions = std::make_unique<HttpFunctionService>(client, m_Auth.get(), functions);

    PlatformSignIn::Settings platform;
    PlatformSignIn::applySettings(platform, settings.section("platformSignIn"));
    m_PlatformSignIn = std::make_unique<PlatformSignIn>(platform);

    SimulatedAdNetwork::Settings ads;
    SimulatedAdNetwork::applySettings(ads, settings.section("ads"));
    m_Ads = std::make_unique<SimulatedAdNetwork>(ads);

    SimulatedOfferwall::Settings offerwall;
    SimulatedOfferwall::applySettings(offerwall, settings.section("offerwall"));
    m_Offerwall = std::make_unique<SimulatedOfferwall>(offerwall);

    SimulatedConsent::Settings consent;
    consent.m_File = SimulatedConsent::defaultFile(data);
    SimulatedConsent::applySettings(consent, settings.section("consent"));
    m_Consent = std::make_unique<SimulatedConsent>(consent);

    TrackingPermission::Settings tracking;
    TrackingPermission::applySettings(tracking, settings.section("tracking"));
    m_Tracking = std::make_unique<TrackingPermission>(tracking);

    FileAnalytics::Settings analytics;
    analytics.m_File = FileAnalytics::defaultFile(data);
    FileAnalytics::applySettings(analytics, settings.section("analytics"));
    m_Analytics = std::make_unique<FileAnalytics>(analytics);

    FileNotifications::Settings notifications;
    notifications.m_File = FileNotifications::defaultFile(data);
    FileNotifications::applySettings(notifications, settings.section("notifications"));
    m_Notifications = std::make_unique<FileNotifications>(notifications);

    ReviewService::Settings review;
    ReviewService::applySettings(review, settings.section("review"));
    m_Review = std::make_unique<ReviewService>(review);

    SocialService::Settings social;
    social.m_File = SocialService::defaultFile(data);
    SocialService::applySettings(social, settings.section("social"));
    m_Social = std::make_unique<SocialService>(social);

    Vibration::Settings vibration;
    Vibration::applySettings(vibration, settings.section("vibration"));
    m_Vibration = std::make_unique<Vibration>(vibration);

    DeviceInfo::Settings device;
    DeviceInfo::applySettings(device, settings.section("device"));
    m_Device = std::make_unique<DeviceInfo>(device);

    RuntimePermissions::Settings permissions;
    RuntimePermissions::applySettings(permissions, settings.section("permissions"));
    m_Permissions = std::make_unique<RuntimePermissions>(permissions);
}

DesktopServices::~DesktopServices() = default;

// Call this once per frame, because delays such as the answer to a notification permission request
// are counted in update() calls, not in time.
void DesktopServices::update() {
    m_Ads->update();
    m_Offerwall->update();
    m_Consent->tick();
    m_Notifications->update();
    m_Push.update();
}

}  // namespace sdk
