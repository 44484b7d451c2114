#pragma once
// Local notifications on the device: scheduled by identifier, cancelled when the player is back.
#include <chrono>
#include <string>
#include <vector>

namespace sdk {

enum class NotificationPermission { Pending = 0, Granted = 1, Denied = 2 };

struct NotificationChannel {
    std::string m_Id;
    std::string m_Name;
    std::string m_Description;
};

struct ScheduledNotification {
    int m_Id = 0;
    std::string m_Title;
    std::string m_Text;
    long long m_FireTimeMs = 0;  // wall clock, milliseconds since 1970 UTC
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void initialize(const NotificationChannel& channel) = 0;
    // Starts the request; permissionStatus() is Pending until the answer arrives (poll once per frame).
    virtual void requestPermission() = 0;
    virtual NotificationPermission permissionStatus() const = 0;
    // One notification, not repeating; an existing one with the same identifier is replaced.
    virtual void schedule(const ScheduledNotification& notification) = 0;
    // Removes the scheduled or delivered notification with that identifier.
    virtual void cancel(int id) = 0;
    virtual void cancelAll() = 0;
    virtual std::vector<ScheduledNotification> scheduled() const = 0;
    virtual void update() = 0;
};

}  // namespace sdk
