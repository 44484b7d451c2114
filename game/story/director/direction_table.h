#pragma once
// Questions about the direction sequence (the game's list of episodes) against the player's record: which
// episode the progress points to, the story line and an episode's place on it, endings, memories and gift
// stories. "First" always means first in table order; nothing found is nullptr.
#include <vector>

#include "game/tables/table_records.h"

class DataManager;

class DirectionTable {
public:
    // `user` may be nullptr (no record yet: scene 0, no favor, nothing cleared).
    DirectionTable(const std::vector<DirectionData>& list, DataManager* user) : m_List(list), m_User(user) {}

    const DirectionData* GetDirectionData(int index) const;
    std::vector<DirectionData> GetDirectionDatas(DirectionData::kTYPE type, bool isSearchAll) const;
    // The episode the progress points to; nullptr after logging "No matching data".
    const DirectionData* GetNextDirectionData() const;
    const DirectionData* GetNextDirectionData(IfData::kTYPE type, int index) const;
    int GetCountStoryLine() const;
    float GetOrderStoryLine(int index) const;
    const DirectionData* GetGiftDirectionData(int itemCode) const;
    std::vector<DirectionData> GetMemoryDirectionDatas(int characterIndex) const;
    // By character: 1 = the ending without conditions, otherwise the one with that character's favor.
    const DirectionData* GetEndingDirectionDataOfCharacter(int characterIndex) const;
    // By ending slot: 0 normal, 2..5 a character, 6 hidden.
    const DirectionData* GetEndingDirectionData(int type) const;
    bool TryGetEndingCondition(int type, const DirectionData*& data) const;
    int GetWhoIsEndingData(int index) const;
    // The first entry offered at `sceneNumber` (gifts excluded), or nullptr.
    const DirectionData* GetFirstAtScene(int sceneNumber) const;
    const DirectionData* GetFirstOfType(DirectionData::kTYPE type) const;

    bool IsCondition(const DirectionData& data) const;
    bool IsCondition(const DirectionData& data, IfData::kTYPE type, int index) const;
    bool Holds(const IfData& condition) const;

private:
    const DirectionData* NextOnStoryLine(const DirectionData& from) const;

    const std::vector<DirectionData>& m_List;
    DataManager* m_User;
};
