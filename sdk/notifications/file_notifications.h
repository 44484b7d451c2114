#pragma once
// Local notification stand-in: the schedule lives in a JSON file in the data folder.
#include <filesystem>
#include <optional>
#include <string_view>

#include "sdk/notifications/notification_service.h"

namespace sdk {

class FileNotifications : public NotificationService {
public:
    struct Settings {
        std::filesystem::path m_File;  // usually <data>/notifications.json
        NotificationPermission m_Answer = NotificationPermission::Granted;  // what the player answers
        int m_AnswerFrames = 1;
    };
    // Reads "notifications" settings: {"permission": "granted" | "denied", "answerFrames": n}.
    static void applySettings(Settings& settings, std::string_view sectionJson);
    static std::filesystem::path defaultFile(const std::filesystem::path& dataFolder);

    // Loads what an earlier run scheduled; an unreadable file is logged and set aside as <file>.bad.
    explicit FileNotifications(Settings settings);

    void initialize(const NotificationChannel& channel) override;
    void requestPermission() override;
    NotificationPermission permissionStatus() const override { return m_Status; }
    void schedule(const ScheduledNotification& notification) override;
    void cancel(int id) override;
    void cancelAll() override;
    std::vector<ScheduledNotification> scheduled() const override { return m_Notifications; }
    void update() override;

    const std::optional<NotificationChannel>& channel() const { return m_Channel; }

private:
    void load();
    void save() const;

    Settings m_Settings;
    std::optional<NotificationChannel> m_Channel;
    std::vector<ScheduledNotification> m_Notifications;
    NotificationPermission m_Status = NotificationPermission::Pending;
    bool m_Asking = false;
    bool m_Answered = false;
    int m_FramesLeft = 0;
};

}  // namespace sdk
