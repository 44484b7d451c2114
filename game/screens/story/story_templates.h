#pragma once
// Templates of the story stage layers: the background, the characters and their slot, the text box and the
// log. Registering twice replaces the earlier builders.
namespace StoryTemplates {

inline constexpr const char* kBACKGROUND = "Story/UIBackground";
inline constexpr const char* kCHARACTER = "Story/UICharacter";
inline constexpr const char* kSCRIPT = "Story/UIScript";
inline constexpr const char* kLOG = "Story/UILog";
inline constexpr const char* kLOG_SLOT = "Story/UILogSlot";
inline constexpr const char* kSTORY_OPTION = "Story/UIStoryOption";
inline constexpr const char* kSTORY_LOGO = "Story/UIStoryLogo";
inline constexpr const char* kDEBUG = "Story/UIDebug";

// Every template of the group, the options bar, the logo and the debug overlay included.
void Register();
// The options bar, the episode logo and the debug overlay.
void RegisterOptionTemplates();

}  // namespace StoryTemplates
