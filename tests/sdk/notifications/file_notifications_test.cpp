/*
 * Checks that scheduled notifications and the permission answer live in a file and not just in the
 * service object. The pattern is to change things through one service and then build another on
 * the same file, which stands for the next run of the app. Permission answers arrive after a
 * number of update() calls, so those tests count frames.
 */
#include "sdk/notifications/file_notifications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/log.h"

namespace {

using sdk::FileNotifications;
using sdk::NotificationPermission;
using sdk::ScheduledNotification;

class FileNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shared by all tests of the process, so the directory is cleared before and after each
        // one.
        m_Dir = std::filesystem::temp_directory_path() / ("sdk_notifications_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }
    // Sets the file alone and leaves the rest at defaults; what a new service knows beyond them
    // was read from disk.
    FileNotifications::Settings settings() const { return {FileNotifications::defaultFile(m_Dir)}; }
    static std::vector<int> ids(const FileNotifications& service) {
        std::vector<int> out;
        for (const auto& n : service.scheduled()) {
            out.push_back(n.m_Id);
        }
        return out;
    }
    std::filesystem::path m_Dir;
};

TEST_F(FileNotificationsTest, ScheduleSurvivesARestartAndSameIdReplaces) {
    {
        FileNotifications service(settings());
        service.initialize({"default", "Notifications", "Main notifications"});
        service.schedule({1, "Come back", "3 hours", 1000});
        service.schedule({2, "Come back", "1 day", 2000});
        service.schedule({1, "Come back!", "3 hours again", 1500});
    }
    FileNotifications again(settings());
    ASSERT_EQ(again.scheduled().size(), 2u);
    // The replaced entry moves to the end. Id 1 fires at 1500, before id 2 at 2000, yet is listed
    // second, so the order is that of scheduling and not of fire time.
    EXPECT_EQ(ids(again), (std::vector<int>{2, 1}));
    const ScheduledNotification replaced = again.scheduled()[1];
    EXPECT_EQ(replaced.m_Title, "Come back!");
    EXPECT_EQ(replaced.m_Text, "3 hours again");
    EXPECT_EQ(replaced.m_FireTimeMs, 1500);
}

TEST_F(FileNotificationsTest, CancelByIdAndAllArePersisted) {
    FileNotifications service(settings());
    for (int id = 0; id < 4; ++id) {
        service.schedule({id, "t", "x", 100 * id});
    }
    service.cancel(2);
    service.cancel(7);  // unknown: nothing happens
    // Read while the first service is still alive, so each change must be written at once and not
    // on destruction.
    EXPECT_EQ(ids(FileNotifications(settings())), (std::vector<int>{0, 1, 3}));
    service.cancelAll();
    EXPECT_TRUE(FileNotifications(settings()).scheduled().empty());
}

TEST_F(FileNotificationsTest, PermissionIsPendingUntilAnsweredAndRemembered) {
    for (auto answer : {NotificationPermission::Granted, NotificationPermission::Denied}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // Without this the second round would start with the answer remembered from the first and
        // never be pending.
        std::filesystem::remove_all(m_Dir);
        auto s = settings();
        s.m_Answer = answer;
        // With 2 frames the answer stays pending through two updates and arrives with the third.
        s.m_AnswerFrames = 2;
        FileNotifications service(s);
        EXPECT_EQ(service.permissionStatus(), NotificationPermission::Pending);
        service.requestPermission();
        service.update();
        service.update();
        EXPECT_EQ(service.permissionStatus(), NotificationPermission::Pending);
        service.update();
        EXPECT_EQ(service.permissionStatus(), answer);
        // The next run knows the answer without asking.
        EXPECT_EQ(FileNotifications(settings()).permissionStatus(), answer);
    }
}

TEST_F(FileNotificationsTest, UnreadableFileIsSetAsideNotLost) {
    std::filesystem::create_directories(m_Dir);
    // The temporary stream is closed at the end of this statement, so the cut-off JSON is on disk
    // before the service reads it.
    std::ofstream(settings().m_File) << "{\"notifications\": [";
    engine::LogCapture capture;
    FileNotifications service(settings());
    EXPECT_TRUE(service.scheduled().empty());
    EXPECT_TRUE(capture.contains("unreadable"));
    EXPECT_TRUE(std::filesystem::exists(settings().m_File.string() + ".bad"));
    // Once the broken file has been moved to ".bad", saving under the normal name works again.
    service.schedule({3, "t", "x", 5});
    EXPECT_EQ(FileNotifications(settings()).scheduled().size(), 1u);
}

TEST(FileNotificationsSettingsTest, PermissionAnswerComesFromSettings) {
    FileNotifications::Settings s;
    // An explicit 0 is accepted as a frame count and not taken for a missing value.
    FileNotifications::applySettings(s, R"({"permission":"denied","answerFrames":0})");
    EXPECT_EQ(s.m_Answer, NotificationPermission::Denied);
    EXPECT_EQ(s.m_AnswerFrames, 0);
}

}  // namespace
