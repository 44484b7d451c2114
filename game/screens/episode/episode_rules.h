#pragma once
// The rules behind the episode screens: an episode button's state, the progress bar's width and marks, and
// the rows of the probability list. Pure functions of the tables, the user record and the director's
// answers.
#include <string>
#include <vector>

#include "game/tables/table_records.h"

struct EpisodeButtonState {
    int m_Number = 0;  // the number the button shows
    bool m_IsCleared = false;
    bool m_IsNext = false;
    bool m_IsLocked = false;
    int m_ClearCount = 0;  // variants (or endings) cleared in this play-through
    int m_ClearTotal = 1;
    bool m_IsCountVisible = true;
    bool m_IsListed = true;  // false for kinds the list does not show
};

struct EpisodeRules {
    static constexpr int kSPECIAL_VARIANTS = 4;
    static constexpr int kENDINGS = 6;
    static constexpr int kBAR_WIDTH = 652;

    static EpisodeButtonState ButtonState(const DirectionData& entry, const DirectionData* next,
                                          int criticalSceneNum);
    // Cleared in this play-through among the entries with INDEX from `first` to first + count - 1.
    static int ClearedFrom(int first, int count);
    // Whether the player may re-enter an episode that is not the current one.
    static bool WasPlayed(const DirectionData& entry);

    static int BarWidth();
    static bool IsMarkOn(int markIndex);
    // "flag_what" (no critical of that scene cleared), "flag_check" (any succeeded) or "flag_x".
    static std::string MarkResult(int markIndex);

    struct ChanceRow {
        enum class kKIND { Title, Header, Element } m_Kind = kKIND::Title;
        std::string m_Name, m_Qty, m_Prob;
    };
    static std::vector<ChanceRow> ChanceRows();
};
