#pragma once
// Templates of the story stage layers: the background, the characters and their slot, the text box and the
// log. Registering twice replaces the earlier builders.
namespace StoryTemplates {

inline constexpr const char* kBACKGROUND = "UI/Story/UIBackground";
inline constexpr const char* kCHARACTER = "UI/Story/UICharacter";
inline constexpr const char* kSCRIPT = "UI/Story/UIScript";
inline constexpr const char* kLOG = "UI/Story/UILog";
inline constexpr const char* kLOG_SLOT = "UI/Story/UILogSlot";
inline constexpr const char* kSTORY_OPTION = "UI/Story/UIStoryOption";
inline constexpr const char* kSTORY_LOGO = "UI/Story/UIStoryLogo";
inline constexpr const char* kDEBUG = "UI/Story/UIDebug";

// Every template of the group, the options bar, the logo and the debug overlay included.
void Register();
// The options bar, the episode logo and the debug overlay.
void RegisterOptionTemplates();

}  // namespace StoryTemplates
