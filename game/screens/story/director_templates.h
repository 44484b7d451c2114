#pragma once
// Templates of the illustration, screen-effect and choice layers and their parts. Registering twice replaces
// the earlier builders.
namespace DirectorTemplates {

inline constexpr const char* kILLUST = "UI/Story/UIIllust";
inline constexpr const char* kILLUST_SLOT = "UI/Story/UIIllustSlot";
inline constexpr const char* kSCREEN_EFFECT = "UI/Story/UIScreenEffect";
inline constexpr const char* kSELECT = "UI/Story/UISelect";
inline constexpr const char* kSELECT_SLOT = "UI/Story/UISelectSlot";
inline constexpr const char* kSELECT_TIMER = "UI/Story/UISelectTimer";
// Custom screen effects live under the path the rows name them by.
inline constexpr const char* kCUSTOM_SPARKLE = "Textures/ScreenEffect/fx_custom_sparkle";

void Register();

}  // namespace DirectorTemplates
