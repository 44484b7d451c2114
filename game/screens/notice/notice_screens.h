#pragma once
// The notice popup's and the item popup's templates, and the links that make every grant show in the item
// popup (the lobby's and episode list's clear rewards, the story's choice rewards). The game calls Install
// once at start-up.
#include <functional>
#include <map>
#include <string>

class SLayer;

namespace NoticeScreens {

void Install();
// The bot's moves on these screens: close the notices, step through the item popup.
void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions);

}  // namespace NoticeScreens
