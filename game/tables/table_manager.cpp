/*
 * Holds the parsed game tables and answers queries by scanning them in row order.
 * LoadDefaultBundles fills the lists through UtilManager and has to run before the lookups can
 * find anything. Single-row lookups return pointers into the lists, while filtered lookups return
 * copies. Sale periods are checked against a clock shared by the whole process, which SetClock
 * installs.
 */
#include "game/tables/table_manager.h"

#include <algorithm>

#include "engine/core/calendar.h"
#include "engine/core/random.h"
#include "game/tables/k_bundle.h"
#include "game/tables/table_parse.h"

namespace {
// Empty until SetClock is called; IsOfferwallEvent checks for that before calling it.
TableManager::Clock& ServerClock() {
    static TableManager::Clock clock;
    return clock;
}

// The first match wins when a key is repeated. The pointer refers to the list's own element, so it
// is valid only until that list is replaced.
template <class T, class Pred>
const T* FindFirst(const std::vector<T>& list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : &*it;
}

// Copies the matches in table order; the result stays valid after the tables are reloaded.
template <class T, class Pred>
std::vector<T> FindAll(const std::vector<T>& list, Pred pred) {
    std::vector<T> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out), pred);
    return out;
}
}  // namespace

void TableManager::SetClock(Clock clock) {
    ServerClock() = std::move(clock);
}

// Each assignment replaces a whole list, so row pointers and list references obtained earlier must
// not be kept across this call. The tables are read one by one, and one that fails does not stop
// the rest.
void TableManager::LoadDefaultBundles() {
    UtilManager* util = UtilManager::Instance();
    m_ListOfRandomItemData = util->ParseToBundleJson<RandomItemData>(kBUNDLE::Scripts, kPATH_RANDOMITEM);
    m_ListOfCharacterData = util->ParseToBundleJson<CharacterData>(kBUNDLE::Scripts, kPATH_CHARACTER);
    m_ListOfMissionData = util->ParseToBundleJson<MissionData>(kBUNDLE::Scripts, kPATH_MISSION);
    m_ListOfValueData = util->ParseToBundleJson<ValueData>(kBUNDLE::Scripts, kPATH_VALUE);
    m_ListOfItemData = util->ParseToBundleJson<ItemData>(kBUNDLE::Scripts, kPATH_ITEM);
    m_ListOfShopData = util->ParseToBundleJson<ShopData>(kBUNDLE::Scripts, kPATH_SHOP);
    m_ListOfTutorialData = util->ParseToBundleJson<TutorialData>(kBUNDLE::Scripts, kPATH_TUTORIAL);
    m_ListOfCurrencySaleData =
        util->ParseToBundleJson<CurrencySaleData>(kBUNDLE::Scripts, kPATH_CURRENCYSALE);
    m_ListOfDirectionData = util->ParseToBundleJson<DirectionData>(kBUNDLE::Scripts, kPATH_DIRECTION_SEQ);
    m_ListOfCostumeData = util->ParseToBundleJson<CostumeData>(kBUNDLE::Scripts, kPATH_COSTUME);
    m_ListOfLobbyCharData = util->ParseToBundleJson<LobbyCharData>(kBUNDLE::Scripts, kPATH_LOBBY_CHARACTER);
}

// A result of 0 can mean either a missing row or a row whose VALUE is 0.
int TableManager::GetValue(int index) const {
    const ValueData* row = FindFirst(m_ListOfValueData, [&](const ValueData& v) { return v.INDEX == index; });
    return row ? row->VALUE : 0;
}

const ItemData* TableManager::GetItemData(int itemcode) const {
    return FindFirst(m_ListOfItemData, [&](const ItemData& i) { return i.ITEM_CODE == itemcode; });
}

ItemData::kTYPE TableManager::GetItemType(int itemCode) const {
    const ItemData* item = GetItemData(itemCode);
    return item ? item->ITEM_TYPE : ItemData::kTYPE::None;
}

std::vector<ItemData> TableManager::GetItemDatas(ItemData::kTYPE type) const {
    return FindAll(m_ListOfItemData, [&](const ItemData& i) { return i.ITEM_TYPE == type; });
}

const CharacterData* TableManager::GetCharacterData(int characterIndex) const {
    return FindFirst(m_ListOfCharacterData,
                     [&](const CharacterData& c) { return c.INDEX == characterIndex; });
}

std::vector<CharacterData> TableManager::GetCharacterDatas() const {
    return FindAll(m_ListOfCharacterData,
                   [](const CharacterData& c) { return c.INDEX != 1 && c.INDEX != 6; });
}

int TableManager::GetMaxFavor(int characterIndex) const {
    const CharacterData* c = GetCharacterData(characterIndex);
    return c ? c->MAX_FAVOR : 0;
}

// Searches the REPLAY lists of all characters, because the direction index alone does not tell
// which character owns it. The first match in table order is returned, or an empty string.
std::string TableManager::GetIllustFileName(int directionIndex) const {
    for (const CharacterData& c : m_ListOfCharacterData) {
        for (const ReplayData& r : c.REPLAY) {
            if (r.DIRECTION_INDEX == directionIndex)
                return r.IMAGE_NAME;
        }
    }
    return {};
}

const MissionData* TableManager::GetMissionData(int index) const {
    return FindFirst(m_ListOfMissionData, [&](const MissionData& m) { return m.INDEX == index; });
}

// Collects the allowed indexes first and then draws a position among them. With missions 3, 5 and
// 8 and excludeIndex 5, the candidates are 3 and 8 and the draw is below(2), giving position 0 or
// 1. An excludeIndex that matches no row leaves every mission in the draw.
int TableManager::PickMission(int excludeIndex) const {
    std::vector<int> candidates;
    for (const MissionData& m : m_ListOfMissionData) {
        if (m.INDEX != excludeIndex)
            candidates.push_back(m.INDEX);
    }
    // There is no position to draw from an empty list. This also happens when the only mission is
    // the excluded one.
    if (candidates.empty()) {
        engine::logWarning("No mission to pick");
        return 0;
    }
    return candidates[static_cast<size_t>(engine::randomSource().below(static_cast<int>(candidates.size())))];
}

bool TableManager::IsRandomItem(int index) const {
    return GetRandomItemRewards(index) != nullptr;
}

// Null means that no row has this index. A row with an empty REWARD_LIST still gives a non-null
// pointer, so IsRandomItem is true for it.
const std::vector<ItemProbData>* TableManager::GetRandomItemRewards(int index) const {
    const RandomItemData* row =
        FindFirst(m_ListOfRandomItemData, [&](const RandomItemData& r) { return r.INDEX == index; });
    return row ? &row->REWARD_LIST : nullptr;
}

const ShopData* TableManager::GetShopData(int index) const {
    return FindFirst(m_ListOfShopData, [&](const ShopData& s) { return s.INDEX == index; });
}

std::vector<ShopData> TableManager::GetShopDatas(ShopData::kTYPE type) const {
    return FindAll(m_ListOfShopData, [&](const ShopData& s) { return s.TYPE == type; });
}

std::vector<ShopData> TableManager::GetShopDatas(ShopData::kTAB tab) const {
    auto out = FindAll(m_ListOfShopData, [&](const ShopData& s) { return s.TAB == tab; });
    // Sorts the copy, not the table. Being stable, it keeps table order for equal keys: rows with
    // SORT_ORDER 20, 10, 10 come out as second, third, first.
    std::stable_sort(out.begin(), out.end(),
                     [](const ShopData& a, const ShopData& b) { return a.SORT_ORDER < b.SORT_ORDER; });
    return out;
}

std::vector<CurrencySaleData> TableManager::GetCurrencySaleData(std::string_view typeName) const {
    return FindAll(m_ListOfCurrencySaleData,
                   [&](const CurrencySaleData& s) { return s.TYPE_NAME == typeName; });
}

bool TableManager::IsOfferwallEvent(const CurrencySaleData& data) const {
    // Without an installed clock the device time is used. Both are epoch milliseconds, so STDT and
    // EDDT must be too: for 1000 to 2000, a time of 2000 still counts and 2001 does not.
    int64_t now = ServerClock() ? ServerClock()() : engine::systemNowEpochMs();
    return data.UNIXTIME.STDT <= now && now <= data.UNIXTIME.EDDT;
}

// Rows are matched by the enumerator's name as text, with exact case. Several rows may carry the
// same name, for example for separate periods, and one running now is enough.
bool TableManager::IsOfferwallEvent(kOFFERWALL_TYPE type) const {
    std::string_view name = engine::enumName(type);
    for (const CurrencySaleData& s : m_ListOfCurrencySaleData) {
        if (s.TYPE_NAME == name && IsOfferwallEvent(s))
            return true;
    }
    return false;
}

// Goes through the enum rather than the rows, so a running sale whose TYPE_NAME is not a
// kOFFERWALL_TYPE name does not count.
bool TableManager::IsOfferwallEvent() const {
    for (const auto& entry : engine::enumEntries<kOFFERWALL_TYPE>()) {
        if (IsOfferwallEvent(entry.m_Value))
            return true;
    }
    return false;
}

std::vector<LobbyCharData> TableManager::GetLobbyCharacterData(int charCode) const {
    return FindAll(m_ListOfLobbyCharData, [&](const LobbyCharData& l) { return l.CHAR_CODE == charCode; });
}
