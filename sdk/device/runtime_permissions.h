#pragma once
// Runtime permissions the player grants or refuses (e.g. "android.permission.POST_NOTIFICATIONS").
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sdk {

enum class PermissionAnswer { Granted, Denied, DeniedDontAskAgain };

class RuntimePermissions {
public:
    struct Settings {
        // What the player answers per permission; unlisted ones are granted.
        std::map<std::string, PermissionAnswer> m_Answers;
    };
    // Reads "permissions" settings: {"<permission>": "granted" | "denied" | "deniedDontAskAgain"}.
    static void applySettings(Settings& settings, std::string_view sectionJson);

    RuntimePermissions() = default;
    explicit RuntimePermissions(Settings settings) : m_Settings(std::move(settings)) {}

    bool isGranted(const std::string& permission) const;
    // Answers at once with one of the three callbacks (empty ones are skipped). After "don't ask again" no
    // dialog is shown any more: later requests answer DeniedDontAskAgain at once.
    void request(const std::string& permission, const std::function<void(std::string)>& granted,
                 const std::function<void(std::string)>& denied,
                 const std::function<void(std::string)>& deniedDontAskAgain);

private:
    Settings m_Settings;
    std::map<std::string, PermissionAnswer> m_Given;
};

}  // namespace sdk
