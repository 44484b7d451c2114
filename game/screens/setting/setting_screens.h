#pragma once
// The settings screens' templates (the settings screen, the language popup and its slot). The game calls
// Install once at start-up with its ad network, whose has-user-consent flag the personalised-ads switch sets.

namespace sdk {
class AdNetwork;
}

namespace SettingScreens {

void Install(sdk::AdNetwork* ads);

}  // namespace SettingScreens
