#pragma once
// The diary's and the ending screens' templates. The game calls Install once at start-up.
#include <functional>
#include <map>
#include <string>

class SLayer;

namespace DiaryScreens {

void Install();
// The bot's moves on the diary's popups that a plain run can meet: the purchase popup buys, the viewer and
// the gallery are left, the ending illustration is confirmed.
void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions);

}  // namespace DiaryScreens
