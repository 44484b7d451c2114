#pragma once
// The mailbox's templates, and the bot's visit of every mail path. The game calls Install once at start-up.
#include <functional>
#include <map>
#include <string>

class SLayer;

namespace MailScreens {

void Install();
// The bot opens the mailbox once from the lobby and walks it: one mail opened and collected, a choice box
// answered, collect all, delete all; then the lobby's own move goes on.
void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions);

}  // namespace MailScreens
