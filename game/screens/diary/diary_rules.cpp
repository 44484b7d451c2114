/*
 * Answers the diary's questions from the table records and the player's record, and keeps no state
 * of its own. A memory's state is settled in a fixed order: the purchase first, then whether its
 * episodes exist, then its conditions. LockedMemoryText walks the same conditions to explain a
 * lock. Missing things come back as 0, null or an empty string, so callers have to check for them.
 */
#include "game/screens/diary/diary_rules.h"

#include "engine/core/log.h"
#include "game/user/data_manager.h"

namespace DiaryRules {

namespace {

// Asked before IsCondition, so that a gap in the table is logged and locks the memory. The search
// stops at the first missing episode, so further ones are not logged.
bool NamesMissingEpisode(const DirectionData& memory, const DirectionTable& table) {
    for (const IfData& condition : memory.IF) {
        if (condition.NEED_TYPE == IfData::kTYPE::Story && !table.GetDirectionData(condition.NEED_INDEX)) {
            engine::logError("The memory " + std::to_string(memory.INDEX) + " needs the episode " +
                             std::to_string(condition.NEED_INDEX) + ", which the direction sequence lacks");
            return true;
        }
    }
    return false;
}

}  // namespace

kMEMORY_STATUS MemoryStatus(const DirectionData& memory, const DirectionTable& table,
                            const DataManager& user) {
    // A purchase outranks the rest: a bought memory stays open even if its conditions no longer
    // hold or its episode is gone from the table.
    if (user.HasPurchaseStory(memory.INDEX))
        return kMEMORY_STATUS::Purchased;
    if (NamesMissingEpisode(memory, table))
        return kMEMORY_STATUS::Lock;
    return table.IsCondition(memory) ? kMEMORY_STATUS::Sale : kMEMORY_STATUS::Lock;
}

int LockedMemoryText(const DirectionData& memory, const DirectionTable& table) {
    for (const IfData& condition : memory.IF) {
        if (condition.NEED_TYPE == IfData::kTYPE::Favor)
            return kTEXT_FAVOR_NEEDED;
        // Conditions of other types are skipped, so the first favor or story condition decides.
        // With Character, Story, Favor in that order, the story condition gives the text.
        if (condition.NEED_TYPE != IfData::kTYPE::Story)
            continue;
        const DirectionData* needed = table.GetDirectionData(condition.NEED_INDEX);
        if (!needed)
            return 0;
        switch (needed->TYPE) {
            case DirectionData::kTYPE::Main:
                return kTEXT_MAIN_NEEDED;
            case DirectionData::kTYPE::Ending:
            case DirectionData::kTYPE::Memory:
                return kTEXT_ENDING_NEEDED;
            case DirectionData::kTYPE::Hidden:
                return kTEXT_HIDDEN_NEEDED;
            default:
                return 0;
        }
    }
    return 0;
}

int MemoryCharacter(const DirectionData& memory) {
    for (const IfData& condition : memory.IF)
        if (condition.NEED_TYPE == IfData::kTYPE::Character)
            return condition.NEED_INDEX;
    return 0;
}

// The pointers lead into `list`, so they are valid only while that vector lives and is not
// changed.
std::vector<const DirectionData*> Dates(const std::vector<DirectionData>& list, int characterIndex) {
    std::vector<const DirectionData*> dates;
    for (const DirectionData& data : list) {
        if (data.TYPE != DirectionData::kTYPE::Special)
            continue;
        for (const IfData& condition : data.IF)
            if (condition.NEED_TYPE == IfData::kTYPE::Character && condition.NEED_INDEX == characterIndex) {
                dates.push_back(&data);
                // One match is enough; without the break an entry with two matching conditions
                // would be listed twice and shift the numbers in DateOf.
                break;
            }
    }
    return dates;
}

const DirectionData* DateOf(const std::vector<DirectionData>& list, int characterIndex, int n) {
    const std::vector<const DirectionData*> dates = Dates(list, characterIndex);
    // n counts from 1, so n = 1 is dates[0]. With two dates, 0 and 3 both give nullptr.
    return n >= 1 && n <= static_cast<int>(dates.size()) ? dates[static_cast<size_t>(n - 1)] : nullptr;
}

bool IsCleared(const DirectionData* data, const DataManager& user) {
    return data && user.IsClearStoryAll(data->INDEX);
}

int ProfileText(int characterIndex) {
    // Each character has a run of four texts, starting at 1588 for character 2. Character 3 starts
    // at 1592 and character 5 at 1600.
    return characterIndex >= 2 && characterIndex <= 5 ? 1588 + 4 * (characterIndex - 2) : 0;
}

std::string ReplayImage(const CharacterData* character, int n) {
    if (!character || n < 0 || n >= static_cast<int>(character->REPLAY.size()))
        return {};
    return character->REPLAY[static_cast<size_t>(n)].IMAGE_NAME;
}

std::string IllustPath(const std::string& imageName) {
    return "Textures/Illust/" + imageName;
}

std::string EndingSlotSprite(const DirectionData& ending, kENDING_SLOT kind, bool isMet) {
    if (kind == kENDING_SLOT::Normal)
        return ending.DIRECTION_FILE;
    return ending.DIRECTION_FILE + (isMet ? "_ON" : "_OFF");
}

int EndingSlotText(kENDING_SLOT kind) {
    switch (kind) {
        case kENDING_SLOT::Normal:
            return 1578;
        case kENDING_SLOT::Char2:
            return 1579;
        case kENDING_SLOT::Char3:
            return 1580;
        case kENDING_SLOT::Char4:
            return 1581;
        case kENDING_SLOT::Char5:
            return 1582;
        case kENDING_SLOT::Hidden:
            return 0;
    }
    // Reached only by a value outside the enum, since each kind returns above.
    return 0;
}

}  // namespace DiaryRules
