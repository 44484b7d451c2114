// The reminders of an absent player, read back from the notification stand-in's schedule.
#include "game/services/push_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <optional>

#include "engine/json/json.h"
#include "engine/testing/headless_game.h"
#include "game/frame/preference_manager.h"
#include "game/services/mobile_notification_manager.h"
#include "game/user/data_manager.h"
#include "sdk/device/device_info.h"
#include "sdk/device/runtime_permissions.h"
#include "sdk/notifications/file_notifications.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// The moment the injected clock always returns, so a fire time minus this value is an exact number
// of seconds and not one that depends on the machine.
constexpr long long kNOW_MS = 1'700'000'000'000;

// Gives each test its own preference file and notification file and hands the notification manager
// services owned by the fixture. The managers are singletons that outlive a test, so TearDown has
// to take them down before those services go.
class PushTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        m_Root = fs::temp_directory_path() /
                 ("push_" + std::to_string(::getpid()) + "_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Process ids repeat, so a directory left by an aborted run could otherwise bring in old
        // preferences or an old schedule.
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
        PreferenceManager::Instance()->Open(m_Root / "prefs.json");
        DataManager::Instance().GetSettingData() = SettingData{};
        // A mission that is done in 600 s (the record's clock starts at 0 without a server).
        DataManager::Instance().SetUserData(
            DataManager::Json::parse(R"({"MISSION": {"INDEX": 1, "EDDT": 600000}})"),
            SettingData::kLOGIN_TYPE::Guest);
        sdk::FileNotifications::Settings notifications;
        notifications.m_File = m_Root / "notifications.json";
        // Built here and not as a plain member because the file path is known only once m_Root is
        // set.
        m_Notifications.emplace(notifications);
        // The manager receives addresses of fixture members, so a test can change m_Device or
        // m_Permissions in place and the manager works with the new state.
        MobileNotificationManager::SetServices(
            {&*m_Notifications, &m_Device, &m_Permissions,
             [] { return Clock::time_point(std::chrono::milliseconds(kNOW_MS)); }});
    }
    void TearDown() override {
        // The unary plus turns each lambda into a plain function pointer, which gives the braced
        // list one element type to loop over. The push manager goes before the notification
        // manager.
        for (auto dispose : {+[] {
                                 // Asking HasInstance first keeps the teardown from creating a
                                 // manager just to dispose of it.
                                 if (PushManager::HasInstance())
                                     PushManager::Instance()->DisposeObject();
                             },
                             +[] {
                                 if (MobileNotificationManager::HasInstance())
                                     MobileNotificationManager::Instance()->DisposeObject();
                             }})
            dispose();
        // Drops the pointers to the fixture's members before those members are destroyed.
        MobileNotificationManager::SetServices({});
        DataManager::Instance().ClearUserData();
        m_Game.reset();
        fs::remove_all(m_Root);
    }

    // The schedule as (identifier, seconds from now).
    std::vector<std::pair<int, long long>> Scheduled() const {
        std::vector<std::pair<int, long long>> out;
        // A fire time of 1'700'000'600'000 gives (600'000) / 1000 = 600 seconds.
        for (const auto& n : m_Notifications->scheduled())
            out.emplace_back(n.m_Id, (n.m_FireTimeMs - kNOW_MS) / 1000);
        return out;
    }

    fs::path m_Root;
    std::unique_ptr<engine::HeadlessGame> m_Game = std::make_unique<engine::HeadlessGame>();
    std::optional<sdk::FileNotifications> m_Notifications;
    sdk::DeviceInfo m_Device;
    sdk::RuntimePermissions m_Permissions;
};

TEST_F(PushTest, TheTimeAwaySchedulesTheFourRemindersAndTheReturnCancelsThem) {
    PushManager* push = PushManager::Instance();
    push->Initialization();
    m_Game->step();
    m_Game->platform().loseFocus();
    m_Game->step(2);
    // Identifier 0 is the mission's end, 600000 ms away; the others come 3 hours, 1 day and 3 days
    // after now.
    EXPECT_EQ(Scheduled(),
              (std::vector<std::pair<int, long long>>{{0, 600}, {1, 10800}, {2, 86400}, {3, 259200}}));
    push->RegistAll();  // focus loss, then quit: the same four replaced
    EXPECT_EQ(Scheduled().size(), 4u);
    m_Game->platform().regainFocus();
    m_Game->step(2);
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(PushTest, NothingIsScheduledWhilePushIsOffOrBeforeTheStart) {
    PushManager* push = PushManager::Instance();
    push->RegistAll();
    EXPECT_TRUE(Scheduled().empty()) << "not started from the title yet";
    push->Initialization();
    // Switched off after Initialization, so the setting is the only thing left that can hold the
    // reminders back.
    DataManager::Instance().GetSettingData().PUSH = false;
    push->RegistAll();
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(PushTest, AMissionWithNoTimeLeftAndAPastTimeScheduleNothing) {
    // Replaces the fixture's mission with one that ends at 0. Reminder 0 then drops out, while 1,
    // 2 and 3 do not depend on the mission and remain.
    DataManager::Instance().SetUserData(DataManager::Json::parse(R"({"MISSION": {"INDEX": 1, "EDDT": 0}})"),
                                        SettingData::kLOGIN_TYPE::Guest);
    PushManager* push = PushManager::Instance();
    push->Initialization();
    push->RegistAll();
    EXPECT_EQ(Scheduled().size(), 3u);
    EXPECT_EQ(Scheduled().front().first, 1);
    EXPECT_FALSE(MobileNotificationManager::Instance()->ScheduleNotitication("t", "b", 7, -30))
        << "in the past";
    EXPECT_EQ(Scheduled().size(), 3u);
}

TEST_F(PushTest, ThePermissionIsAskedOnlyFromApiLevel33) {
    struct Case {
        int m_Level;
        sdk::PermissionAnswer m_Answer;
        int m_Expected;  // 0 granted, 1 denied, 2 denied for good
    };
    // The first case denies the permission yet expects "granted": below level 33 the prepared
    // answer must not be used at all.
    const Case cases[] = {{32, sdk::PermissionAnswer::Denied, 0},
                          {33, sdk::PermissionAnswer::Granted, 0},
                          {33, sdk::PermissionAnswer::Denied, 1},
                          {34, sdk::PermissionAnswer::DeniedDontAskAgain, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Level);
        m_Device.setAndroidApiLevel(c.m_Level);
        sdk::RuntimePermissions::Settings settings;
        settings.m_Answers[MobileNotificationManager::kPERMISSION_POST_NOTIFICATIONS] = c.m_Answer;
        m_Permissions = sdk::RuntimePermissions(settings);
        // No callback stores -1, so a request that answers nobody fails the comparison. The value
        // is read right after the call, which means the answer has to arrive before the request
        // returns.
        int answer = -1;
        PushManager::Instance()->RequestPushPermissionAndroid([&] { answer = 0; }, [&] { answer = 1; },
                                                              [&] { answer = 2; });
        EXPECT_EQ(answer, c.m_Expected);
    }
}

}  // namespace
