#pragma once
// What boot calls in the parts of the game that stand above it (user state, bundles, story director, ads).
// Those libraries install their hooks; until they do, boot reads the stored volumes itself and a restart
// has nothing more to dispose.
#include <functional>
#include <vector>

#include "game/frame/action.h"

struct BootSeams {
    struct Volumes {
        float m_Bgm = 1;
        float m_Sfx = 1;
    };
    // Loads the local settings record and returns its volumes.
    std::function<Volumes()> m_LoadSettingData;
    // Pools of the game screens that boot creates at every start (the asset direction pool).
    std::vector<Action> m_CreateGamePools;
    // Set by a run that opens on its own screen (the warp into one episode): called at the first start in
    // place of the title logo, the title and the download screen.
    Action m_StartInPlaceOfTitle;
    // Run on restart after the sound and the pools, in order: bundles, user state, story director, ads.
    std::vector<Action> m_RestartDisposers;

    static BootSeams& Get();
};
