#pragma once
// The tutorial's template, and the bot's way through the tour. The game calls Install once at start-up.
#include <functional>
#include <map>
#include <string>

class SLayer;

namespace TutorialScreens {

void Install();
// The bot follows the tour as a player would: it taps the highlighted control (or the middle of the screen
// on a step without one) until the tour closes.
void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions);

}  // namespace TutorialScreens
