#pragma once
// The device's local notification service: its channel, the notification permission, scheduling one
// reminder at now + seconds and cancelling them.
#include <chrono>
#include <functional>
#include <string>

#include "game/frame/action.h"
#include "game/frame/singleton_game_object.h"

namespace sdk {
class DeviceInfo;
class NotificationService;
class RuntimePermissions;
}  // namespace sdk

class MobileNotificationManager : public SingletonGameObject<MobileNotificationManager> {
    ENGINE_COMPONENT(MobileNotificationManager, SingletonGameObject<MobileNotificationManager>)
public:
    static constexpr const char* kPERMISSION_POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";
    static constexpr int kPERMISSION_GRANTED = 1;

    struct Services {
        sdk::NotificationService* m_Notifications = nullptr;
        sdk::DeviceInfo* m_Device = nullptr;
        sdk::RuntimePermissions* m_Permissions = nullptr;
        // The device's wall clock; empty: the system clock.
        std::function<std::chrono::system_clock::time_point()> m_Clock;
    };
    // They must outlive the manager; null parts are skipped.
    static void SetServices(Services services);
    static Services& GetServices();

    // The channel "default" / "Notifications" / "Main notifications", then the permission request (its
    // answer is polled once per frame).
    void Initialization();
    bool IsEnabledNotification() const { return m_PermissionStatus == kPERMISSION_GRANTED; }
    int PermissionStatus() const { return m_PermissionStatus; }

    // One reminder at the device's time now + localPushSecond; a time that is not in the future is refused
    // with a log line. False when nothing was scheduled.
    bool ScheduleNotitication(const std::string& localPushName, const std::string& localPushText,
                              int localPushId, int localPushSecond);
    void CancelNotification(int id);
    void CancelAllNotifiaction();

    int AndroidApiLevel() const;
    bool HasPostNotificationsPermission() const;
    void RequestPostNotificationsPermission(Action granted, Action denied, Action deniedAndDontAskAgain);

protected:
    void update() override;

private:
    int m_PermissionStatus = 0;
    bool m_IsAsking = false;
};
