/*
 * Reads the device and permission settings and plays the player's part in permission requests.
 * Scripted answers from the settings sit in m_Settings, while m_Given holds what request() has
 * answered so far, and isGranted() looks only at the latter.
 */
#include "engine/core/log.h"
#include "sdk/common/json_fields.h"
#include "sdk/device/device_info.h"
#include "sdk/device/runtime_permissions.h"

namespace sdk {

void DeviceInfo::applySettings(Settings& settings, std::string_view sectionJson) {
    fields::read(fields::object(sectionJson), "androidApiLevel", settings.m_AndroidApiLevel);
}

void RuntimePermissions::applySettings(Settings& settings, std::string_view sectionJson) {
    const auto section = fields::object(sectionJson);
    for (const auto& [permission, answer] : section.items()) {
        // An answer that is not a string becomes empty text, matches none of the three words and
        // ends in the warning, which leaves that permission unlisted.
        const std::string text = answer.is_string() ? answer.get<std::string>() : std::string();
        if (text == "granted") {
            settings.m_Answers[permission] = PermissionAnswer::Granted;
        } else if (text == "denied") {
            settings.m_Answers[permission] = PermissionAnswer::Denied;
        } else if (text == "deniedDontAskAgain") {
            settings.m_Answers[permission] = PermissionAnswer::DeniedDontAskAgain;
        } else {
            engine::logWarning("permission settings: unknown answer for " + permission);
        }
    }
}

// A permission that was never requested counts as not granted, even when the settings would grant
// it.
bool RuntimePermissions::isGranted(const std::string& permission) const {
    auto found = m_Given.find(permission);
    return found != m_Given.end() && found->second == PermissionAnswer::Granted;
}

void RuntimePermissions::request(const std::string& permission,
                                 const std::function<void(std::string)>& granted,
                                 const std::function<void(std::string)>& denied,
                                 const std::function<void(std::string)>& deniedDontAskAgain) {
    PermissionAnswer answer = PermissionAnswer::Granted;
    // An earlier Granted or DeniedDontAskAgain is final. After a plain Denied the scripted answer
    // is looked up again, as if the dialog were shown a second time.
    if (auto given = m_Given.find(permission);
        given != m_Given.end() && given->second != PermissionAnswer::Denied) {
        answer = given->second;
    } else if (auto scripted = m_Settings.m_Answers.find(permission);
               scripted != m_Settings.m_Answers.end()) {
        answer = scripted->second;
    }
    // Stored before the callback runs, so isGranted() called from inside it already sees the new
    // answer.
    m_Given[permission] = answer;
    const auto& callback = answer == PermissionAnswer::Granted  ? granted
                           : answer == PermissionAnswer::Denied ? denied
                                                                : deniedDontAskAgain;
    if (callback) {
        callback(permission);
    }
}

}  // namespace sdk
