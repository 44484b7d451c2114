#pragma once
// What the wardrobe decides without a screen: which costumes a character's grid lists, how a costume's slot
// looks, which look the apply button takes, where a tab sits, and whether a costume may be sold.
#include <vector>

#include "engine/core/enum_names.h"

namespace WardrobeRules {

// How a costume's slot shows: Locked costumes (not owned, not on sale) get no slot.
enum class kSLOT { Locked, Purchasable, Owned, Worn };
STORY_ENUM_NAMES(kSLOT, Locked, Purchasable, Owned, Worn)

kSLOT SlotOf(int ownedQty, bool hasShopRow, bool isWorn);

// The costume item codes of `character` in item-table order (no duplicates, no locked ones).
std::vector<int> CostumesOf(int character);

enum class kAPPLY { Equiped, Equip, EquipBase };
STORY_ENUM_NAMES(kAPPLY, Equiped, Equip, EquipBase)
// From the selected tab's character, the lobby character and the worn costume.
kAPPLY ApplyLookOf(int selected, int lobby, int worn);

struct TabPlace {
    float m_X = 0;
    float m_Y = 0;
};
// Tab `column` of row `row` (both from 0) holding `countInRow` tabs.
TabPlace TabPlaceOf(int row, int column, int countInRow, int width, int height, int padding);

// A spare costume (two or more held) that is not being worn can be sold, one at a time.
bool CanSell(int ownedQty, bool isWorn);

}  // namespace WardrobeRules
