#pragma once
// The settings screens' templates (the settings screen, the language popup and its slot). The game calls
// Install once at start-up.

namespace SettingScreens {

void Install();

}  // namespace SettingScreens
