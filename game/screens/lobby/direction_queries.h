#pragma once
// Questions about the direction table answered from the tables and the user record: the episode the
// player's progress points to, lookups by index and type, and the story line with an episode's place on it.
#include <vector>

#include "game/tables/table_records.h"

struct DirectionQueries {
    // Every condition of the entry holds (an empty list holds).
    static bool IsCondition(const DirectionData& data);
    static bool IsCondition(const IfData& condition);
    // The first prologue without a record or at scene 0; else the most specific entry of the scene whose
    // conditions hold; else the scene's first special; else nothing ("No matching data" is logged).
    static const DirectionData* GetNextDirectionData();
    static const DirectionData* GetDirectionData(int index);
    // All of a type; for Critical without isSearchAll only the first entry of each scene number.
    static std::vector<const DirectionData*> GetDirectionDatas(DirectionData::kTYPE type, bool isSearchAll);
    static int GetCountStoryLine();
    static float GetOrderStoryLine(int index);
};
