/*
 * Holds the wardrobe's decisions as free functions that keep no state. SlotOf, ApplyLookOf,
 * TabPlaceOf and CanSell work from their arguments alone, while CostumesOf reads the tables and
 * user data and uses SlotOf to drop locked costumes.
 */
#include "game/screens/wardrobe/wardrobe_rules.h"

#include <algorithm>
#include <cmath>

#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace WardrobeRules {

// The order of tests sets the priority: worn beats owned, and owned beats on sale, so one held
// with a shop row is Owned.
kSLOT SlotOf(int ownedQty, bool hasShopRow, bool isWorn) {
    if (isWorn)
        return kSLOT::Worn;
    if (ownedQty >= 1)
        return kSLOT::Owned;
    return hasShopRow ? kSLOT::Purchasable : kSLOT::Locked;
}

std::vector<int> CostumesOf(int character) {
    std::vector<int> codes;
    TableManager* tables = TableManager::Instance();
    const UserData* user = DataManager::Instance().GetUserData();
    const int worn = user ? user->CLOTHES_INDEX : 0;
    for (const ItemData& item : tables->GetItemDatas(ItemData::kTYPE::Clothes)) {
        const auto& rows = tables->GetCostumeData();
        auto row = std::find_if(rows.begin(), rows.end(), [&](const CostumeData& costume) {
            return costume.ITEM_CODE == item.ITEM_CODE;
        });
        // The first costume row decides the character; an item without a row is left out.
        if (row == rows.end() || row->CHAR_CODE != character)
            continue;
        if (std::find(codes.begin(), codes.end(), item.ITEM_CODE) != codes.end())
            continue;
        const int qty = DataManager::Instance().GetItemQty(item.ITEM_CODE);
        if (SlotOf(qty, tables->GetShopData(item.ITEM_CODE) != nullptr, worn == item.ITEM_CODE) ==
            kSLOT::Locked)
            continue;
        codes.push_back(item.ITEM_CODE);
    }
    return codes;
}

kAPPLY ApplyLookOf(int selected, int lobby, int worn) {
    if (selected != lobby)
        return kAPPLY::Equip;
    return worn > 0 ? kAPPLY::EquipBase : kAPPLY::Equiped;
}

// With width 120, height 96 and padding 8, three tabs in row 0 sit at x -128, 0 and 128. Two in
// row 1 start from -128 and 0, move right by 60 to -68 and 60, and sit at y -104.
TabPlace TabPlaceOf(int row, int column, int countInRow, int width, int height, int padding) {
    TabPlace place;
    place.m_X = static_cast<float>((column - countInRow / 2) * (width + padding));
    if (row > 0)
        place.m_X += std::floor(width * 0.5f);
    place.m_Y = static_cast<float>(-row * (height + padding));
    return place;
}

bool CanSell(int ownedQty, bool isWorn) {
    return ownedQty >= 2 && !isWorn;
}

}  // namespace WardrobeRules
