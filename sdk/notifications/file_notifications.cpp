/*
 * Keeps scheduled notifications and the player's permission answer in memory and mirrors them to a
 * JSON file. The constructor loads the file, and each change to the schedule or the answer writes
 * it out again in full. A permission request is answered from the settings after a number of
 * update() calls, and the stored answer then holds for later runs. Entries leave the schedule only
 * through a cancel or when a new one takes their id.
 */
#include "sdk/notifications/file_notifications.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "sdk/common/json_fields.h"

namespace sdk {

using engine::json::Value;

void FileNotifications::applySettings(Settings& settings, std::string_view sectionJson) {
    const auto section = fields::object(sectionJson);
    // Stays empty when the section gives no permission, which keeps the default answer without a
    // warning.
    std::string permission;
    fields::readLogged(section, "permission", permission, "notifications");
    if (permission == "granted") {
        settings.m_Answer = NotificationPermission::Granted;
    } else if (permission == "denied") {
        settings.m_Answer = NotificationPermission::Denied;
    } else if (!permission.empty()) {
        engine::logWarning(
            "notifications settings: \"permission\" is neither \"granted\" nor \"denied\"; using the "
            "default");
    }
    fields::readLogged(section, "answerFrames", settings.m_AnswerFrames, "notifications");
}

std::filesystem::path FileNotifications::defaultFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "notifications.json";
}

FileNotifications::FileNotifications(Settings settings) : m_Settings(std::move(settings)) {
    load();
}

void FileNotifications::load() {
    auto text = engine::storage::readText(m_Settings.m_File);
    // Without a readable file the schedule starts empty and the permission stays Pending.
    if (!text) {
        return;
    }
    auto value = engine::json::parse(*text, "notifications file");
    if (!value || !value->is_object()) {
        engine::logWarning("notifications: unreadable schedule kept aside as " + m_Settings.m_File.string() +
                           ".bad");
        // Moving the file away keeps the next save() from overwriting it. The error code overload
        // does not throw on a failed rename, and the error is ignored.
        std::error_code error;
        std::filesystem::rename(m_Settings.m_File, m_Settings.m_File.string() + ".bad", error);
        return;
    }
    std::string permission;
    fields::read(*value, "permission", permission);
    // A stored answer also sets m_Answered, so later requests are ignored and the answer in the
    // settings has no effect. Any other text leaves the question open.
    if (permission == "granted" || permission == "denied") {
        m_Status = permission == "granted" ? NotificationPermission::Granted : NotificationPermission::Denied;
        m_Answered = true;
    }
    auto list = value->find("notifications");
    if (list == value->end() || !list->is_array()) {
        return;
    }
    for (const auto& entry : *list) {
        if (!entry.is_object()) {
            continue;
        }
        ScheduledNotification notification;
        fields::read(entry, "id", notification.m_Id);
        fields::read(entry, "title", notification.m_Title);
        fields::read(entry, "text", notification.m_Text);
        fields::read(entry, "fireTimeMs", notification.m_FireTimeMs);
        m_Notifications.push_back(std::move(notification));
    }
}

void FileNotifications::save() const {
    Value list = Value::array();
    for (const auto& n : m_Notifications) {
        list.push_back(
            Value{{"id", n.m_Id}, {"title", n.m_Title}, {"text", n.m_Text}, {"fireTimeMs", n.m_FireTimeMs}});
    }
    Value root{{"notifications", std::move(list)}};
    // Written only once there is an answer, since a status of Pending would otherwise be stored as
    // "denied".
    if (m_Answered) {
        root["permission"] = m_Status == NotificationPermission::Granted ? "granted" : "denied";
    }
    // A failed write is only logged. The schedule in memory stays valid and the next change tries
    // again.
    if (!engine::storage::writeTextAtomic(m_Settings.m_File, engine::json::dump(root))) {
        engine::logWarning("notifications: the schedule could not be saved");
    }
}

void FileNotifications::initialize(const NotificationChannel& channel) {
    m_Channel = channel;
}

void FileNotifications::requestPermission() {
    // Ignoring a repeated request while one is open also keeps the countdown from starting over.
    if (m_Answered || m_Asking) {
        return;  // the device remembers an answer
    }
    m_Asking = true;
    m_FramesLeft = m_Settings.m_AnswerFrames;
}

void FileNotifications::update() {
    if (!m_Asking) {
        return;
    }
    // The test uses the value before the decrement. With m_AnswerFrames at 1 the first update()
    // only counts down and the second one answers; with 0 the first one answers.
    if (m_FramesLeft-- > 0) {
        return;
    }
    m_Asking = false;
    m_Answered = true;
    m_Status = m_Settings.m_Answer;
    save();
}

void FileNotifications::schedule(const ScheduledNotification& notification) {
    if (!m_Channel) {
        engine::logWarning("notifications: scheduled before the service was initialized");
    }
    // Ids are unique in the list: scheduling id 7 again removes the old entry and adds the new one
    // at the end.
    std::erase_if(m_Notifications, [&](const auto& n) { return n.m_Id == notification.m_Id; });
    m_Notifications.push_back(notification);
    save();
}

void FileNotifications::cancel(int id) {
    const auto before = m_Notifications.size();
    std::erase_if(m_Notifications, [&](const auto& n) { return n.m_Id == id; });
    // An unknown id changes nothing, so the file is not rewritten.
    if (m_Notifications.size() != before) {
        save();
    }
}

void FileNotifications::cancelAll() {
    m_Notifications.clear();
    save();
}

}  // namespace sdk
