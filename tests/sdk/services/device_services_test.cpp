// The small device services: permissions, API level, push topics, review, tracking, attribution, online core,
// vibration.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "sdk/attribution/attribution_service.h"
#include "sdk/device/device_info.h"
#include "sdk/device/runtime_permissions.h"
#include "sdk/online/online_services.h"
#include "sdk/push/push_service.h"
#include "sdk/review/review_service.h"
#include "sdk/tracking/tracking_permission.h"
#include "sdk/vibration/vibration.h"

namespace {

// The same text is the key in the settings below; a mismatch would leave the default answer in
// force.
constexpr const char* kPOST = "android.permission.POST_NOTIFICATIONS";

TEST(RuntimePermissionsTest, AnswersFollowSettingsAndDontAskAgainSticks) {
    // Settings text, the callback expected for the first and second request, and the final state.
    struct Case {
        const char* m_Settings;
        const char* m_First;
        const char* m_Second;
        bool m_Granted;
    };
    const Case cases[] = {
        {"{}", "granted", "granted", true},
        {R"({"android.permission.POST_NOTIFICATIONS":"denied"})", "denied", "denied", false},
        {R"({"android.permission.POST_NOTIFICATIONS":"deniedDontAskAgain"})", "never", "never", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Settings);
        sdk::RuntimePermissions::Settings settings;
        sdk::RuntimePermissions::applySettings(settings, c.m_Settings);
        sdk::RuntimePermissions permissions(settings);
        // The settings hold the answer to a future request and not a present state, so even the
        // "{}" case starts without the permission.
        EXPECT_FALSE(permissions.isGranted(kPOST));
        std::vector<std::string> answers;
        // Asks twice to show that the second answer repeats the first, including "never". There is
        // no update in between, so the callbacks must run inside request().
        for (int i = 0; i < 2; ++i) {
            permissions.request(
                kPOST, [&](std::string) { answers.push_back("granted"); },
                [&](std::string) { answers.push_back("denied"); },
                [&](std::string) { answers.push_back("never"); });
        }
        // Two entries for two requests also prove that just one of the three callbacks runs each
        // time.
        EXPECT_EQ(answers, (std::vector<std::string>{c.m_First, c.m_Second}));
        EXPECT_EQ(permissions.isGranted(kPOST), c.m_Granted);
    }
}

TEST(DeviceInfoTest, ApiLevelIsASetting) {
    sdk::DeviceInfo::Settings settings;
    // Android asks for the notification permission at run time from API level 33, so the default
    // lies on that side and 32 is the last level without it.
    EXPECT_GT(settings.m_AndroidApiLevel, 32);
    sdk::DeviceInfo::applySettings(settings, R"({"androidApiLevel":32})");
    EXPECT_EQ(sdk::DeviceInfo(settings).androidApiLevel(), 32);
}

TEST(PushServiceTest, TopicsTokenAndMessages) {
    sdk::PushService push;
    EXPECT_TRUE(push.subscribe("Korean"));
    // The space and the slashes make the topic name unacceptable; the call reports that by
    // returning false.
    EXPECT_FALSE(push.subscribe("bad topic/../x"));
    std::vector<std::string> tokens;
    std::vector<std::string> messages;
    // The token isn't handed over while the handler is being set but waits for the next update().
    push.setTokenHandler([&](const std::string& token) { tokens.push_back(token); });
    push.setMessageHandler([&](const sdk::PushMessage& m) { messages.push_back(m.m_Topic); });
    EXPECT_TRUE(tokens.empty());  // not inside the call
    // Messages are queued until update(). "English" was never subscribed, so its message doesn't
    // reach the handler.
    push.deliver({"Korean", {}});
    push.deliver({"English", {}});
    push.update();
    // A second update must repeat neither the token nor the message.
    push.update();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 32u);
    EXPECT_EQ(messages, std::vector<std::string>{"Korean"});
    push.unsubscribe("Korean");
    // An empty handler is a valid argument and removes the old one, so the update below has
    // nothing to call.
    push.setMessageHandler({});
    push.deliver({"Korean", {}});
    push.update();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(push.topics().empty());
}

TEST(ReviewServiceTest, DesktopEndsAtOnceAndAvailableFlowLaunches) {
    for (bool available : {false, true}) {
        SCOPED_TRACE(available);
        sdk::ReviewService review(sdk::ReviewService::Settings{available});
        std::optional<sdk::ReviewInfo> info;
        review.requestReviewInfo([&](const sdk::ReviewInfo& i) { info = i; });
        // There is no update step here: the info has to be present as soon as the request returns.
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->ok(), available);
        bool ended = false;
        // The end callback runs even when the info isn't ok, so a caller waiting for it can't
        // hang. Only the available case counts as a launched flow.
        review.launchReviewFlow(*info, [&] { ended = true; });
        EXPECT_TRUE(ended);
        EXPECT_EQ(review.flowsLaunched(), available ? 1 : 0);
    }
}

TEST(TrackingPermissionTest, AnswersOnceThenKeepsTheStatus) {
    sdk::TrackingPermission::Settings settings;
    sdk::TrackingPermission::applySettings(settings, R"({"answer":3})");
    sdk::TrackingPermission tracking(settings);
    // The configured answer 3 shows only after a request; until then the status is undetermined.
    EXPECT_EQ(tracking.status(), sdk::TrackingPermission::kNOT_DETERMINED);
    int status = -1;
    tracking.request([&](int s) { status = s; });
    EXPECT_EQ(status, sdk::TrackingPermission::kAUTHORIZED);
    // 9 is a number but no accepted answer. The earlier 3 stays, rather than a return to the
    // default.
    sdk::TrackingPermission::applySettings(settings, R"({"answer":9})");
    EXPECT_EQ(settings.m_Answer, 3);  // out of range is ignored
}

TEST(AttributionServiceTest, StartsOnceAndNeverLogsTheToken) {
    engine::LogCapture capture;
    sdk::AttributionService attribution;
    // An empty token doesn't start the service and doesn't use up its one start, so the next call
    // still works.
    attribution.start({"", sdk::AttributionEnvironment::Production, sdk::AttributionLogLevel::Info});
    EXPECT_FALSE(attribution.isStarted());
    attribution.start(
        {"tok-secret-123", sdk::AttributionEnvironment::Sandbox, sdk::AttributionLogLevel::Info});
    // Comes after a successful start and is ignored: token and environment below are those of the
    // second call.
    attribution.start({"other", sdk::AttributionEnvironment::Production, sdk::AttributionLogLevel::Info});
    ASSERT_TRUE(attribution.isStarted());
    EXPECT_EQ(attribution.config()->m_AppToken, "tok-secret-123");
    EXPECT_EQ(attribution.config()->m_Environment, sdk::AttributionEnvironment::Sandbox);
    EXPECT_TRUE(capture.contains("sandbox"));
    // Looks for the first part of the token only, so a shortened token in the log would fail as
    // well.
    EXPECT_FALSE(capture.contains("tok-secret"));
}

TEST(OnlineServicesTest, StartsWithAnEnvironmentName) {
    sdk::OnlineServices online;
    // An explicit empty name is refused, while {} below leaves the field at its default,
    // "production". The refusal doesn't prevent a later start.
    EXPECT_FALSE(online.initialize({""}));
    EXPECT_FALSE(online.isInitialized());
    EXPECT_TRUE(online.initialize({}));
    EXPECT_EQ(online.environment(), "production");
}

TEST(VibrationTest, CallsAreClampedRecordedAndLoggedWithoutADevice) {
    engine::LogCapture capture;
    sdk::Vibration vibration(sdk::Vibration::Settings{false});
    vibration.vibrate(200, 65);
    // The duration is raised from -5 to 0 and the amplitude lowered from 999 to 255; the call is
    // recorded with these values, not dropped.
    vibration.vibrate(-5, 999);
    ASSERT_EQ(vibration.calls().size(), 2u);
    EXPECT_EQ(vibration.calls()[0].m_Milliseconds, 200);
    EXPECT_EQ(vibration.calls()[1].m_Milliseconds, 0);
    EXPECT_EQ(vibration.calls()[1].m_Amplitude, 255);
    EXPECT_FALSE(vibration.hasDevice());
    // Without a device the log line is the visible effect, and it carries the requested values as
    // they were in range.
    EXPECT_TRUE(capture.contains("vibrate 200 ms at amplitude 65"));
}

}  // namespace
