/*
 * Stateless checks on a login type or a string, so they can be called in any order.
 */
#include "game/screens/setting/setting_rules.h"

#include <cctype>

namespace SettingRules {

bool IsLinkAllowed(kLOGIN_TYPE type) {
    return type == kLOGIN_TYPE::None || type == kLOGIN_TYPE::Guest;
}

bool IsRestoreAllowed(kLOGIN_TYPE type) {
    return !IsLinkAllowed(type);
}

bool IsSafeLink(std::string_view url) {
    std::string scheme;
    for (char c : url) {
        if (c == ':')
            break;
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Without a colon the loop takes in the whole string and the sizes match; an empty url ends
    // here too.
    if (scheme.size() == url.size())
        return false;
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (scheme == "mailto")
        return !rest.empty();
    return (scheme == "http" || scheme == "https") && rest.size() > 2 && rest.substr(0, 2) == "//";
}

std::string PageAddress(std::string_view baseAddress, std::string_view language) {
    return std::string(baseAddress) + (language == "Korean" ? ".php" : "_eng.php");
}

}  // namespace SettingRules
