#pragma once
// What the settings screens decide without a screen: which account actions the login type allows, the links
// the game may open and the address of a web page in the current language.
#include <string>
#include <string_view>

#include "game/user/setting_data.h"

namespace SettingRules {

using kLOGIN_TYPE = SettingData::kLOGIN_TYPE;

// Account link only for a guest (or before sign-in); restore only for a platform account.
bool IsLinkAllowed(kLOGIN_TYPE type);
bool IsRestoreAllowed(kLOGIN_TYPE type);

// Only http, https and mailto links leave the game.
bool IsSafeLink(std::string_view url);
// The page's base address with ".php" for Korean and "_eng.php" for any other language.
std::string PageAddress(std::string_view baseAddress, std::string_view language);

}  // namespace SettingRules
