/*
 * Builds the whole set of desktop services from one folder and checks that the sections of
 * services.json reach the services they belong to, and that defaults apply without the file. Some
 * answers arrive inside the call; others need update(), which the tests call by hand as the frame
 * loop.
 */
#include "sdk/desktop/desktop_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/net/web_client.h"

namespace {

class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() / ("sdk_desktop_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }
    std::filesystem::path m_Dir;
    engine::net::WebClient m_Client;
};

TEST_F(DesktopServicesTest, EveryServiceReadsItsSectionOfTheSettingsFile) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // services are built.
    std::ofstream(m_Dir / "services.json") << R"({
        "ads": {"rewarded": "cancel", "initFrames": 0},
        "auth": {"dependencies": "unavailable"},
        "device": {"androidApiLevel": 32},
        "tracking": {"answer": 3},
        "review": {"available": true},
        "consent": {"required": true, "formAnswer": "decline"},
        "notifications": {"permission": "denied", "answerFrames": 0},
        "vibration": {"haptic": false}
    })";
    sdk::DesktopServices services(m_Client, {m_Dir, "http://127.0.0.1:1", {}, {}});
    EXPECT_EQ(services.device().androidApiLevel(), 32);
    std::optional<sdk::DependencyStatus> status;
    services.auth().checkAndFixDependencies([&](sdk::DependencyStatus s) { status = s; });
    EXPECT_EQ(status, sdk::DependencyStatus::Unavailable);
    // Starts at -1 so that a callback that does not run cannot pass for a status.
    int tracking = -1;
    services.tracking().request([&](int s) { tracking = s; });
    EXPECT_EQ(tracking, sdk::TrackingPermission::kAUTHORIZED);

    services.ads().initialize();
    // With initFrames at 0, a single update has to be enough.
    services.update();
    EXPECT_TRUE(services.ads().isInitialized());

    services.notifications().requestPermission();
    services.update();
    EXPECT_EQ(services.notifications().permissionStatus(), sdk::NotificationPermission::Denied);

    std::optional<std::string> updated;
    services.consent().update({}, [&](std::string e) { updated = e; });
    services.update();
    services.update();
    // Fails both when no answer came and when the answer carries an error, since only an empty
    // text means success.
    EXPECT_EQ(updated, std::string());
    EXPECT_TRUE(services.consent().isRequired());
}

TEST_F(DesktopServicesTest, DefaultsWithoutASettingsFile) {
    sdk::DesktopServices services(m_Client, {m_Dir, "http://127.0.0.1:1", {}, {}});
    // The default lies above the 32 used in the settings file, so the two tests cannot pass with
    // the same fixed value.
    EXPECT_GT(services.device().androidApiLevel(), 32);
    EXPECT_FALSE(services.auth().currentUser().has_value());
    std::optional<sdk::ReviewInfo> info;
    services.review().requestReviewInfo([&](const sdk::ReviewInfo& i) { info = i; });
    ASSERT_TRUE(info.has_value());
    // The request is still answered at once, but with a result that is not ok.
    EXPECT_FALSE(info->ok());
}

}  // namespace
