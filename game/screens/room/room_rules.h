#pragma once
// What the rooms decide without a screen: a tile's gauge and label, what touching a gift does, the favor
// effect's gauge and particle rate, a room's talk line, a gift slot's name and the gift story of an item.
#include <string>

#include "engine/core/enum_names.h"
#include "game/tables/table_records.h"
#include "game/user/data_manager.h"

namespace RoomRules {

inline constexpr float kFILL_MIN_VALUE = 0.05f;

// The gauge of a favor f out of m: never below the minimum, full at and over the maximum.
float FavorFill(int favor, int maxFavor);
// "{0}%" of the fill, rounded down.
std::string FavorLabel(float fill);
bool IsMaxFavor(int favor, int maxFavor);

enum class kGIFT_TOUCH { Lock, Nothing, ToastDuplicate, ToastTarget, Send };
STORY_ENUM_NAMES(kGIFT_TOUCH, Lock, Nothing, ToastDuplicate, ToastTarget, Send)
kGIFT_TOUCH GiftTouchOf(int heldQty, DataManager::kGIFT_STATE state);
// A gift the room greys out: no item row, or meant for someone else.
bool IsGiftDisabled(DataManager::kGIFT_STATE state);

struct FavorEffect {
    float m_Start = kFILL_MIN_VALUE;
    float m_End = kFILL_MIN_VALUE;
    int m_ParticleRate = 0;
};
// The effect of `add` favor on `character` whose favor was `favorBefore`. The story's four characters
// (2 to 5) fill from the favor before to the favor after; anyone else shows the size of the gain, in three
// steps split by the table's small and middle values.
FavorEffect FavorEffectOf(int character, int favorBefore, int add, int maxFavor, int smallValue,
                          int middleValue);

// The talk line of a room: a BASIC text, or after a gift a GIFT text (a BASIC one when the character has
// none). `random` picks among the candidates; 0 when there is none.
int TalkLineOf(const CharacterData& character, bool afterGift, int random);

// "C_<code>" for a gift any character takes, "P_<code>" for a personal one.
std::string GiftSlotName(int itemCode, int charCode);

// The gift story that giving `itemCode` unlocks, or nothing.
const DirectionData* GiftStoryOf(int itemCode);
// The gift story to play after giving `itemCode`: its story while it is not cleared in this play-through,
// so that it plays once.
const DirectionData* GiftStoryToPlay(int itemCode);

}  // namespace RoomRules
