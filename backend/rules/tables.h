#pragma once
// The game tables the rules read, loaded once per content version and never changed afterwards.
// Lookups follow the client's: the first row in file order wins, a missing value is 0.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace backend {

class ContentSource;

enum class ItemType {
    None = 0,
    Goods = 1,
    Gift = 2,
    Object = 3,
    Clothes = 4,
    Puzzle = 5,
    Select = 6,
    Random = 7
};
enum class DirectionType {
    Prologue = 0,
    Main = 1,
    Critical = 2,
    Gift = 3,
    Ending = 4,
    Special = 5,
    Memory = 6,
    Hidden = 7
};
enum class IfType { Favor = 1, Clothes = 2, Story = 3, Character = 4 };
enum class ShopType { Goods = 0, Package = 1, Limited = 2, Object = 3, Clothes = 4 };

struct ItemQty {
    int m_Code = 0;
    int m_Qty = 0;
};
struct ProbItem {
    int m_Code = 0;
    int m_Qty = 0;
    int m_Prob = 0;
};
struct TypedReward {
    int m_Type = 0;  // choice rewards and pick boxes: 2 = item, anything else = favor of character m_Code
    int m_Code = 0;
    int m_Qty = 0;
};
struct ItemRow {
    ItemType m_Type = ItemType::None;
    int m_Code = 0;
    int m_CharCode = 0;
    int m_Favor = 0;
};
struct ShopRow {
    int m_Index = 0;
    bool m_IsActive = false;
    ShopType m_Type = ShopType::Goods;
    ItemQty m_Payment;
    std::vector<ItemQty> m_Reward;
    int m_IfIndex = 0;
    int m_MaxPurchase = 0;
    int m_DailyMaxPurchase = 0;
    int m_ItemDesc = 0;
};
struct MissionRow {
    int m_Index = 0;
    std::vector<ProbItem> m_Reward;
};
struct CharacterRow {
    int m_Index = 0;
    int m_Unlock = 0;
};
struct Condition {
    IfType m_Type = IfType::Favor;
    int m_Index = 0;
    int m_Qty = 0;
};
struct DirectionRow {
    int m_Index = 0;
    std::string m_File;
    int m_Current = 0;
    int m_Next = 0;
    DirectionType m_Type = DirectionType::Prologue;
    ItemQty m_Pay;
    std::vector<Condition> m_If;
};
struct AttendanceRow {
    int m_Index = 0;
    std::vector<ItemQty> m_Reward;
};
struct BoxRow {  // a pick box (SELECTITEM) or a random box (RANDOMITEM)
    int m_Index = 0;
    int m_SelectQty = 0;
    std::vector<TypedReward> m_Picks;
    std::vector<ProbItem> m_Draws;
};
struct ChoiceRow {
    int m_Group = 0;
    int m_SelectIndex = 0;
    bool m_IsAd = false;
    ItemQty m_Pay;
    std::vector<TypedReward> m_Reward;
};

class Tables {
public:
    int value(int key) const;
    const ItemRow* item(int code) const;
    ItemType itemType(int code) const;
    const ShopRow* shop(int index) const;
    const MissionRow* mission(int index) const;
    const std::vector<MissionRow>& missions() const { return m_Missions; }
    const CharacterRow* character(int index) const;
    const DirectionRow* direction(int index) const;
    const std::vector<DirectionRow>& directions() const { return m_Directions; }
    bool isCostume(int itemCode) const;
    const AttendanceRow* attendance(int index) const;
    const BoxRow* selectBox(int index) const;
    const BoxRow* randomBox(int index) const;
    const ChoiceRow* choice(int selectIndex) const;
    // Choice groups opened by an episode's script; nothing when the script is not on the server.
    const std::set<int>* scriptGroups(int directionIndex) const;
    bool hasScripts() const { return !m_ScriptGroups.empty(); }

    std::vector<ItemRow> m_Items;
    std::vector<ShopRow> m_Shop;
    std::vector<MissionRow> m_Missions;
    std::vector<CharacterRow> m_Characters;
    std::vector<DirectionRow> m_Directions;
    std::vector<int> m_Costumes;
    std::vector<AttendanceRow> m_Attendance;
    std::vector<BoxRow> m_SelectBoxes;
    std::vector<BoxRow> m_RandomBoxes;
    std::vector<ChoiceRow> m_Choices;
    std::vector<std::pair<int, int>> m_Values;
    std::map<int, std::set<int>> m_ScriptGroups;
};

// Loads every table the rules need; `review` takes the review choice table and scripts. Nothing (and log
// lines naming the problem) when content the rules depend on is missing or malformed.
std::shared_ptr<const Tables> loadTables(const ContentSource& source, bool review);

}  // namespace backend
