#pragma once
// The attendance popup's template, and the bot's move on it. The game calls Install once at start-up.
#include <functional>
#include <map>
#include <string>

class SLayer;

namespace AttendanceScreens {

void Install();
// The bot takes the day's reward with the ad on its first visit and plainly afterwards.
void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions);

}  // namespace AttendanceScreens
