/*
 * Answers questions about episodes by scanning the list in table order and, where progress
 * matters, checking the user's record. Scene numbers link the entries: CURRENT says where an entry
 * is offered and NEXT where the story goes on, while the IF list holds its conditions. Nothing is
 * cached, so a change in the record shows in the next call. Returned pointers reach into the
 * caller's list and are valid only as long as that list lives unchanged; the methods that return
 * vectors give copies.
 */
#include "game/story/director/direction_table.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/user/data_manager.h"

using kTYPE = DirectionData::kTYPE;

namespace {

bool IsEnding(const DirectionData& data) {
    return data.TYPE == kTYPE::Ending || data.TYPE == kTYPE::Hidden;
}

}  // namespace

const DirectionData* DirectionTable::GetDirectionData(int index) const {
    for (const DirectionData& data : m_List) {
        if (data.INDEX == index)
            return &data;
    }
    return nullptr;
}

const DirectionData* DirectionTable::GetFirstOfType(kTYPE type) const {
    for (const DirectionData& data : m_List) {
        if (data.TYPE == type)
            return &data;
    }
    return nullptr;
}

// Several Critical entries can share a scene. Without isSearchAll only the first of each scene is
// kept, so entries at scenes 4, 4 and 7 give two results. For other types the flag has no effect.
std::vector<DirectionData> DirectionTable::GetDirectionDatas(kTYPE type, bool isSearchAll) const {
    std::vector<DirectionData> result;
    std::vector<int> scenes;
    for (const DirectionData& data : m_List) {
        if (data.TYPE != type)
            continue;
        if (type == kTYPE::Critical && !isSearchAll) {
            if (std::find(scenes.begin(), scenes.end(), data.SCENE_NUMBER.CURRENT) != scenes.end())
                continue;
            scenes.push_back(data.SCENE_NUMBER.CURRENT);
        }
        result.push_back(data);
    }
    return result;
}

// Without a user the favor counts as 0, so a Favor condition holds only for a NEED_QTY of 0 or
// less, and Clothes and Story conditions fail.
bool DirectionTable::Holds(const IfData& condition) const {
    switch (condition.NEED_TYPE) {
        case IfData::kTYPE::Favor:
            return (m_User ? m_User->GetFavor(condition.NEED_INDEX) : 0) >= condition.NEED_QTY;
        case IfData::kTYPE::Clothes: {
            const UserData* user = m_User ? m_User->GetUserData() : nullptr;
            return user && user->CLOTHES_INDEX == condition.NEED_INDEX;
        }
        case IfData::kTYPE::Story:
            return m_User && m_User->IsClearStoryAll(condition.NEED_INDEX);
        case IfData::kTYPE::Character:
            // A Character condition never blocks an episode; it marks whose memory it is, which
            // GetMemoryDirectionDatas reads.
            return true;
        default:
            return false;
    }
}

bool DirectionTable::IsCondition(const DirectionData& data) const {
    // An empty IF list counts as fulfilled, which lets GetNextDirectionData use an entry without
    // conditions as the default of its scene.
    return std::all_of(data.IF.begin(), data.IF.end(), [this](const IfData& c) { return Holds(c); });
}

// Judges only the first condition with this type and index and ignores the others on the entry. An
// entry that has no such condition gives false, not true.
bool DirectionTable::IsCondition(const DirectionData& data, IfData::kTYPE type, int index) const {
    for (const IfData& condition : data.IF) {
        if (condition.NEED_TYPE == type && condition.NEED_INDEX == index)
            return Holds(condition);
    }
    return false;
}

// Among the entries of the current scene whose conditions all hold, the one with the most
// conditions wins, so a specific episode goes before a general one. Gift entries are left out
// because they are looked up by item.
const DirectionData* DirectionTable::GetNextDirectionData() const {
    const StoryData* story = m_User ? m_User->UserStoryData() : nullptr;
    if (!story || story->SCENE_NUMBER == 0)
        return GetFirstOfType(kTYPE::Prologue);
    const int scene = story->SCENE_NUMBER;
    const DirectionData* best = nullptr;
    for (const DirectionData& data : m_List) {
        if (data.SCENE_NUMBER.CURRENT != scene || data.TYPE == kTYPE::Gift || !IsCondition(data))
            continue;
        // The strict comparison leaves a tie to the earlier entry: with 0, 2 and 2 conditions the
        // second entry is chosen.
        if (!best || data.IF.size() > best->IF.size())
            best = &data;
    }
    if (best)
        return best;
    // A Special entry found here has unfulfilled conditions, since otherwise the loop above would
    // have had a candidate. It is the last resort of a scene where nothing else fits.
    for (const DirectionData& data : m_List) {
        if (data.SCENE_NUMBER.CURRENT == scene && data.TYPE == kTYPE::Special)
            return &data;
    }
    engine::logError("No matching data");
    return nullptr;
}

// Differs from the overload without arguments: a missing story record gives nullptr instead of the
// prologue, gifts are not excluded, and the first match in the table is taken whatever its number
// of conditions.
const DirectionData* DirectionTable::GetNextDirectionData(IfData::kTYPE type, int index) const {
    const StoryData* story = m_User ? m_User->UserStoryData() : nullptr;
    if (!story)
        return nullptr;
    for (const DirectionData& data : m_List) {
        if (data.SCENE_NUMBER.CURRENT == story->SCENE_NUMBER && IsCondition(data, type, index))
            return &data;
    }
    return nullptr;
}

const DirectionData* DirectionTable::GetFirstAtScene(int sceneNumber) const {
    for (const DirectionData& data : m_List) {
        if (data.TYPE != kTYPE::Gift && data.SCENE_NUMBER.CURRENT == sceneNumber)
            return &data;
    }
    return nullptr;
}

// A step back to the prologue ends the line. Conditions are not checked, so this follows the first
// entry of each scene and not the path a certain player took.
const DirectionData* DirectionTable::NextOnStoryLine(const DirectionData& from) const {
    const DirectionData* next = GetFirstAtScene(from.SCENE_NUMBER.NEXT);
    return next && next->TYPE != kTYPE::Prologue ? next : nullptr;
}

// The prologue itself counts as 1, so a line of prologue, A and B gives 3.
int DirectionTable::GetCountStoryLine() const {
    const DirectionData* current = GetFirstOfType(kTYPE::Prologue);
    if (!current)
        return 0;
    int count = 1;
    // A table whose scene numbers loop without coming back to the prologue must not hang the count.
    while ((current = NextOnStoryLine(*current)) != nullptr && count <= static_cast<int>(m_List.size()))
        ++count;
    return count;
}

// For a line of prologue, A and B the count is 3: A gives 1/3, B gives 2/3, and an index not met
// after the prologue gives 1. Without a prologue the count is 0 and the loop is skipped, so
// nothing is divided by it.
float DirectionTable::GetOrderStoryLine(int index) const {
    const int count = GetCountStoryLine();
    const DirectionData* current = GetFirstOfType(kTYPE::Prologue);
    for (int i = 1; i <= count && current; ++i) {
        current = NextOnStoryLine(*current);
        if (!current || current->INDEX == index)
            return static_cast<float>(i) / static_cast<float>(count);
    }
    return 1.0f;
}

const DirectionData* DirectionTable::GetGiftDirectionData(int itemCode) const {
    for (const DirectionData& data : m_List) {
        if (data.TYPE == kTYPE::Gift && data.PAY.NEED_INDEX == itemCode)
            return &data;
    }
    return nullptr;
}

std::vector<DirectionData> DirectionTable::GetMemoryDirectionDatas(int characterIndex) const {
    std::vector<DirectionData> result;
    for (const DirectionData& data : m_List) {
        if (data.TYPE != kTYPE::Memory)
            continue;
        const bool belongs = std::any_of(data.IF.begin(), data.IF.end(), [characterIndex](const IfData& c) {
            return c.NEED_TYPE == IfData::kTYPE::Character && c.NEED_INDEX == characterIndex;
        });
        if (belongs)
            result.push_back(data);
    }
    return result;
}

const DirectionData* DirectionTable::GetEndingDirectionDataOfCharacter(int characterIndex) const {
    for (const DirectionData& data : m_List) {
        if (!IsEnding(data))
            continue;
        // Character 1 is matched by the absence of conditions, so an entry that has some must be
        // skipped here and not tested for favor below.
        if (characterIndex == 1) {
            if (data.IF.empty())
                return &data;
            continue;
        }
        // One Favor condition on the character is enough even beside others, whereas
        // GetEndingDirectionData wants it to be the only one. Table order therefore decides
        // between a single-condition ending and a combined one.
        const bool hasFavor = std::any_of(data.IF.begin(), data.IF.end(), [characterIndex](const IfData& c) {
            return c.NEED_TYPE == IfData::kTYPE::Favor && c.NEED_INDEX == characterIndex;
        });
        if (hasFavor)
            return &data;
    }
    return nullptr;
}

const DirectionData* DirectionTable::GetEndingDirectionData(int type) const {
    for (const DirectionData& data : m_List) {
        if (!IsEnding(data))
            continue;
        // The slot is recognized by the number of conditions, not by TYPE: more than one for 6,
        // none for 0, and for other values exactly one, a Favor on that character.
        if (type == 6) {
            if (data.IF.size() > 1)
                return &data;
        } else if (type == 0) {
            if (data.IF.empty())
                return &data;
        } else if (data.IF.size() == 1 && data.IF[0].NEED_TYPE == IfData::kTYPE::Favor &&
                   data.IF[0].NEED_INDEX == type) {
            return &data;
        }
    }
    return nullptr;
}

bool DirectionTable::TryGetEndingCondition(int type, const DirectionData*& data) const {
    // The out parameter is written even when the result is false, so a caller can still show an
    // ending that is not yet earned.
    data = GetEndingDirectionData(type);
    return data && m_User && m_User->IsEndingCondition(data);
}

int DirectionTable::GetWhoIsEndingData(int index) const {
    const DirectionData* data = GetDirectionData(index);
    // This test comes before the Hidden one, so a Hidden entry without conditions also gives 1, as
    // does an unknown index.
    if (!data || data->IF.empty())
        return 1;
    if (data->TYPE == kTYPE::Hidden)
        return 6;
    return data->IF.front().NEED_INDEX;
}
