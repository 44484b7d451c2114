#pragma once
// Entering an episode from the episode screens: the start request, then the director.
#include "game/frame/action.h"

struct EpisodeEntry {
    // Episode sound, start request for `index`, and on its answer the director's entry; `onStarted` runs
    // when the story has started (it hides the screens the entry came from). A failed request changes
    // nothing: the next touch tries again.
    static void Enter(int index, Action onStarted);
    // Hides the episode list and the lobby.
    static void HideListAndLobby();
};
