/*
 * Answers by scanning the direction table from the front, so table order settles ties. The
 * player's scene comes from the user record, and the entries returned are pointers into the table,
 * not copies. The story line is not stored: the count and the order both walk it from the first
 * prologue through NextOnLine, and must follow the same links to agree.
 */
#include "game/screens/lobby/direction_queries.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {

const std::vector<DirectionData>& Table() {
    return TableManager::Instance()->GetDirectionData();
}

const DirectionData* FirstOf(DirectionData::kTYPE type) {
    for (const DirectionData& d : Table())
        if (d.TYPE == type)
            return &d;
    return nullptr;
}

// The story line's next entry: the first non-gift entry offered at `data`'s next scene.
const DirectionData* NextOnLine(const DirectionData& data) {
    for (const DirectionData& d : Table())
        if (d.TYPE != DirectionData::kTYPE::Gift && d.SCENE_NUMBER.CURRENT == data.SCENE_NUMBER.NEXT)
            return &d;
    return nullptr;
}

}  // namespace

// Favor needs at least the given amount, while Clothes asks for what is worn now, not what is
// owned. Character conditions hold for everyone, and an unlisted kind fails, which rules its entry
// out.
bool DirectionQueries::IsCondition(const IfData& condition) {
    DataManager& data = DataManager::Instance();
    switch (condition.NEED_TYPE) {
        case IfData::kTYPE::Favor:
            return data.GetFavor(condition.NEED_INDEX) >= condition.NEED_QTY;
        case IfData::kTYPE::Clothes: {
            const UserData* user = data.GetUserData();
            return user && user->CLOTHES_INDEX == condition.NEED_INDEX;
        }
        case IfData::kTYPE::Story:
            return data.IsClearStoryAll(condition.NEED_INDEX);
        case IfData::kTYPE::Character:
            return true;
        default:
            return false;
    }
}

bool DirectionQueries::IsCondition(const DirectionData& data) {
    return std::all_of(data.IF.begin(), data.IF.end(), [](const IfData& c) { return IsCondition(c); });
}

const DirectionData* DirectionQueries::GetNextDirectionData() {
    const StoryData* story = DataManager::Instance().UserStoryData();
    if (!story || story->SCENE_NUMBER == 0)
        return FirstOf(DirectionData::kTYPE::Prologue);
    const DirectionData* best = nullptr;
    for (const DirectionData& d : Table()) {
        if (d.SCENE_NUMBER.CURRENT != story->SCENE_NUMBER || d.TYPE == DirectionData::kTYPE::Gift)
            continue;
        if (!IsCondition(d))
            continue;
        // More conditions means more specific. The strict comparison keeps the earlier entry on a
        // tie: if entries with 0, 2 and 2 conditions all hold, the second one wins.
        if (!best || d.IF.size() > best->IF.size())
            best = &d;
    }
    if (best)
        return best;
    // Reached when no entry of the scene has its conditions met; the special is returned although
    // its own conditions fail.
    for (const DirectionData& d : Table())
        if (d.SCENE_NUMBER.CURRENT == story->SCENE_NUMBER && d.TYPE == DirectionData::kTYPE::Special)
            return &d;
    engine::logError("No matching data");
    return nullptr;
}

const DirectionData* DirectionQueries::GetDirectionData(int index) {
    for (const DirectionData& d : Table())
        if (d.INDEX == index)
            return &d;
    return nullptr;
}

std::vector<const DirectionData*> DirectionQueries::GetDirectionDatas(DirectionData::kTYPE type,
                                                                      bool isSearchAll) {
    std::vector<const DirectionData*> list;
    for (const DirectionData& d : Table()) {
        if (d.TYPE != type)
            continue;
        // Critical entries of one scene are its branches, and one stands for them all: entries at
        // scenes 5, 5 and 9 give two results.
        if (type == DirectionData::kTYPE::Critical && !isSearchAll &&
            std::any_of(list.begin(), list.end(), [&](const DirectionData* seen) {
                return seen->SCENE_NUMBER.CURRENT == d.SCENE_NUMBER.CURRENT;
            }))
            continue;
        list.push_back(&d);
    }
    return list;
}

int DirectionQueries::GetCountStoryLine() {
    const DirectionData* current = FirstOf(DirectionData::kTYPE::Prologue);
    if (!current)
        return 0;
    // The prologue itself is the first entry, so a line of prologue, A and B counts 3. A link back
    // to a prologue ends the count.
    int count = 1;
    // The chain can only visit each entry once before it repeats; the bound keeps a looping table finite.
    for (size_t guard = 0; guard < Table().size(); ++guard) {
        const DirectionData* next = NextOnLine(*current);
        if (!next || next->TYPE == DirectionData::kTYPE::Prologue)
            break;
        ++count;
        current = next;
    }
    return count;
}

// Gives the place as a fraction of the line. For prologue, A and B the count is 3, so A gives 1/3
// and B 2/3. An index not met on the way gives 1. Without a prologue the count is 0, but the loop
// is never entered, so nothing is divided by it.
float DirectionQueries::GetOrderStoryLine(int index) {
    const int count = GetCountStoryLine();
    const DirectionData* current = FirstOf(DirectionData::kTYPE::Prologue);
    for (int i = 1; i <= count && current; ++i) {
        const DirectionData* next = NextOnLine(*current);
        if (!next || next->INDEX == index)
            return static_cast<float>(i) / static_cast<float>(count);
        current = next;
    }
    return 1.0f;
}
