#pragma once
// Screens of other parts of the game addressed by their class name, for the layers that cannot include
// them: whether one is live, is on top, and notifications by value name (the receiver reads its own enum by
// name). Nothing happens for a screen that is not on the stack.
#include <string_view>

#include "game/frame/enum_value.h"

class SLayer;

namespace ScreenLinks {

SLayer* Find(std::string_view className);
bool IsActive(std::string_view className);
bool IsTop(std::string_view className);
void Notify(std::string_view className, EnumValue value);
void Show(std::string_view className);
// Pushes a template of a screen this code cannot name; false when nothing was registered.
bool Push(std::string_view path);

}  // namespace ScreenLinks
