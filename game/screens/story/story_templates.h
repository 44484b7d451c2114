#pragma once
// Templates of the story stage layers: the background, the characters and their slot, the text box and the
// log. Registering twice replaces the earlier builders.
namespace StoryTemplates {

inline constexpr const char* kBACKGROUND = "Story/UIBackground";
inline constexpr const char* kCHARACTER = "Story/UICharacter";
inline constexpr const char* kSCRIPT = "Story/UIScript";
inline constexpr const char* kLOG = "Story/UILog";
inline constexpr const char* kLOG_SLOT = "Story/UILogSlot";

void Register();

}  // namespace StoryTemplates
