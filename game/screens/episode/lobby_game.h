#pragma once
// Puts the lobby and the episode list into the game: their templates, the title's way into the lobby, and
// the bot's moves on these screens for unattended runs.
#include <functional>
#include <map>
#include <string>
#include <vector>

class SLayer;
class UISelectSlot;

struct LobbyGame {
    // Registers the lobby's and the episode list's templates and installs the title's touch to start.
    static void Install();
    // Touch to start: shows the lobby when it exists, otherwise loads the story layers, closes the title and
    // pushes the lobby.
    static void EnterFromTitle();
    // Bot moves by screen class: each returns true when it pressed something.
    // `choices` picks the option at a choice: "first" (the first that can be taken), "cheapest" (free before
    // advertisement before paid, then the lowest price), "random" (the engine's seeded source) or "cover"
    // (each choice group takes its options in turn, one more each time it comes round).
    static std::map<std::string, std::function<bool(SLayer* top)>> BotActions(std::string name,
                                                                              std::string choices = "first");
    // What the player looks at when no screen lies over the stage: "UISelect" once a choice shows its
    // options, "Story" while an episode plays (the choice row's line included), nothing otherwise.
    static std::string StageScreen();
    // The bot's move on the stage: a tap that moves the story on, or an option of a choice by `choices`.
    static bool BotStoryMove(const std::string& choices = "first");
    // A "cover" run's own pick among the options that can be taken (the coverage run sets it); nothing
    // from it, or no pick set: each choice group takes its options in turn.
    static std::function<UISelectSlot*(const std::vector<UISelectSlot*>& open)> s_CoverPick;
};
