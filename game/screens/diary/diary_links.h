#pragma once
// The diary's and the ending gallery's calls into the story director's entry paths and into the shop's
// stone popup. The game wires them to the director and the shop by default (Reset); tests replace them.
#include <functional>
#include <string>

#include "game/frame/action.h"
#include "game/tables/table_records.h"

struct DiaryLinks {
    // A replay of a cleared episode (sends its own start request; never reported as cleared).
    std::function<void(int directionIndex, Action successCallback)> m_EnterReplay;
    // The ending gallery's ending (sends its own start request).
    std::function<void(Action successCallback, const DirectionData* data)> m_EnterEnding;
    // The hidden ending again, without a request; false when there is none or its script does not load.
    std::function<bool(Action successCallback)> m_EnterReplayHiddenEnding;
    // The stone popup for a price the player cannot pay, with its message; false when it did not show.
    std::function<bool(const PayData& pay, const std::string& message)> m_ShowStonePopup;

    static DiaryLinks& Get();
    void Reset();
};
