#pragma once
// What the diary and the ending gallery decide without a screen: a memory's state and the toast of a locked
// one, a character's dates and what of them has been played, the profile texts, the pictures of the
// illustrations and ending slots, and the names of the gallery's slots. Everything is asked of the
// direction sequence (DirectionTable) and the player's record.
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "game/story/director/direction_table.h"
#include "game/tables/table_records.h"

class DataManager;

namespace DiaryRules {

enum class kMEMORY_STATUS { None = 0, Purchased = 1, Sale = 2, Lock = 3 };
STORY_ENUM_NAMES(kMEMORY_STATUS, None, Purchased, Sale, Lock)

constexpr int kNIGHT1_INDEX = 1;
constexpr int kNIGHT2_INDEX = 2;
constexpr int kTEXT_MEMORY_LABEL = 2012;
constexpr int kTEXT_MAIN_NEEDED = 2014;
constexpr int kTEXT_NO_DATE = 2018;
constexpr int kTEXT_STONE_SHORT = 2049;
constexpr int kTEXT_MEMORY_PRICE = 2052;
constexpr int kTEXT_MEMORY_OF_CHARACTER = 2066;
constexpr int kTEXT_ENDING_NOT_REACHED = 7008;
constexpr int kTEXT_FAVOR_NEEDED = 7034;
constexpr int kTEXT_ENDING_NEEDED = 7035;
constexpr int kTEXT_HIDDEN_NEEDED = 7036;
constexpr int kTEXT_ENDING_LOCKED = 1577;
constexpr int kTEXT_HIDDEN_LOCKED = 1584;

// The ending gallery's kinds of slot (the character codes of the endings that belong to one).
enum class kENDING_SLOT { Normal = 0, Char2 = 2, Char3 = 3, Char4 = 4, Char5 = 5, Hidden = 6 };
STORY_ENUM_NAMES(kENDING_SLOT, Normal, Char2, Char3, Char4, Char5, Hidden)

// Purchased when bought, on sale when its conditions hold, otherwise locked. A memory whose story condition
// names an episode the sequence does not hold is locked (a log line names it).
kMEMORY_STATUS MemoryStatus(const DirectionData& memory, const DirectionTable& table,
                            const DataManager& user);
// The toast of a locked memory: by its first favor or story condition; 0 = no toast.
int LockedMemoryText(const DirectionData& memory, const DirectionTable& table);
// The character a memory belongs to (its Character condition), 0 when none.
int MemoryCharacter(const DirectionData& memory);

// The dates of a character: the Special entries with a Character condition for it, in table order.
std::vector<const DirectionData*> Dates(const std::vector<DirectionData>& list, int characterIndex);
// The n-th date (from 1) or nullptr.
const DirectionData* DateOf(const std::vector<DirectionData>& list, int characterIndex, int n);
// Cleared in any round.
bool IsCleared(const DirectionData* data, const DataManager& user);

// The first of the four profile texts (name, age, height, position) of a character, 0 when it has none.
int ProfileText(int characterIndex);

// The picture of an illustration of a character: element `n` of its REPLAY list (0 = the ending), empty
// when the character or the element is missing.
std::string ReplayImage(const CharacterData* character, int n);
// "Textures/Illust/<name>" for the Illust bundle.
std::string IllustPath(const std::string& imageName);

// The name of an ending slot's banner: the ending's file name, with "_ON" / "_OFF" for every kind but Normal.
std::string EndingSlotSprite(const DirectionData& ending, kENDING_SLOT kind, bool isMet);
// The slot's name text by kind (0 for the hidden one).
int EndingSlotText(kENDING_SLOT kind);

}  // namespace DiaryRules
