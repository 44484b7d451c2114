/*
 * Wraps the notification, device and permission services, whose pointers sit in one static
 * Services object shared by all calls. Initialization asks for the permission and update polls
 * until an answer comes, which is then kept in m_PermissionStatus. Scheduling turns a delay into
 * an absolute time in milliseconds; neither it nor cancelling looks at the permission status.
 */
#include "game/services/mobile_notification_manager.h"

#include "engine/core/log.h"
#include "sdk/device/device_info.h"
#include "sdk/device/runtime_permissions.h"
#include "sdk/notifications/notification_service.h"

namespace {

MobileNotificationManager::Services& HeldServices() {
    static MobileNotificationManager::Services services;
    return services;
}

long long NowMs() {
    const auto now = HeldServices().m_Clock ? HeldServices().m_Clock() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

}  // namespace

void MobileNotificationManager::SetServices(Services services) {
    HeldServices() = std::move(services);
}

MobileNotificationManager::Services& MobileNotificationManager::GetServices() {
    return HeldServices();
}

void MobileNotificationManager::Initialization() {
    sdk::NotificationService* service = HeldServices().m_Notifications;
    if (!service)
        return;
    service->initialize({"default", "Notifications", "Main notifications"});
    service->requestPermission();
    // Set before the update call below, which returns at once without it. That first poll picks up
    // an answer that is already known without waiting for the next frame.
    m_IsAsking = true;
    update();
}

void MobileNotificationManager::update() {
    if (!m_IsAsking || !HeldServices().m_Notifications)
        return;
    const int status = static_cast<int>(HeldServices().m_Notifications->permissionStatus());
    if (status == 0)
        return;  // still pending
    // Any status other than 0 ends the polling, so a later change of the permission is not seen
    // until Initialization runs again.
    m_PermissionStatus = status;
    m_IsAsking = false;
}

bool MobileNotificationManager::ScheduleNotitication(const std::string& localPushName,
                                                     const std::string& localPushText, int localPushId,
                                                     int localPushSecond) {
    sdk::NotificationService* service = HeldServices().m_Notifications;
    if (!service)
        return false;
    if (localPushSecond <= 0) {
        engine::logWarning("Reminder " + std::to_string(localPushId) + " not scheduled: its time (" +
                           std::to_string(localPushSecond) + " s from now) is not in the future");
        return false;
    }
    // The LL suffix makes the product 64-bit: 30 days are 2,592,000 s, or 2,592,000,000 ms, which
    // is more than a 32-bit int holds.
    service->schedule({localPushId, localPushName, localPushText, NowMs() + localPushSecond * 1000LL});
    return true;
}

void MobileNotificationManager::CancelNotification(int id) {
    if (sdk::NotificationService* service = HeldServices().m_Notifications)
        service->cancel(id);
}

void MobileNotificationManager::CancelAllNotifiaction() {
    if (sdk::NotificationService* service = HeldServices().m_Notifications)
        service->cancelAll();
}

int MobileNotificationManager::AndroidApiLevel() const {
    return HeldServices().m_Device ? HeldServices().m_Device->androidApiLevel() : 0;
}

// Without a permission service the permission counts as granted, in line with the request below,
// which then calls `granted` at once.
bool MobileNotificationManager::HasPostNotificationsPermission() const {
    return !HeldServices().m_Permissions ||
           HeldServices().m_Permissions->isGranted(kPERMISSION_POST_NOTIFICATIONS);
}

void MobileNotificationManager::RequestPostNotificationsPermission(Action granted, Action denied,
                                                                   Action deniedAndDontAskAgain) {
    if (!HeldServices().m_Permissions) {
        if (granted)
            granted();
        return;
    }
    // Adapts an Action to the service's callback, dropping the string argument and allowing an
    // empty Action. The Action is captured by value because the answer may come after this method
    // has returned.
    auto call = [](Action action) {
        return [action](std::string) {
            if (action)
                action();
        };
    };
    HeldServices().m_Permissions->request(kPERMISSION_POST_NOTIFICATIONS, call(granted), call(denied),
                                          call(deniedAndDontAskAgain));
}
