/*
 * Builds the in-memory game tables from JSON content and answers lookups on them. loadTables first
 * reads every table into a Value, then turns the rows into structs, checks the few values the
 * rules cannot do without, and last collects the choice groups from the episode scripts, which
 * needs the direction rows to be filled already. The small readers at the top replace an absent or
 * ill-typed member with a default, so one bad cell does not stop the load, while a malformed table
 * does.
 */
#include "backend/rules/tables.h"

#include "backend/rules/content_source.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace backend {
namespace {

using engine::json::Value;

// A 0 can mean a real 0, an absent member, a float or a number outside int32; 3000000000, for
// example, reads as 0 and not as a wrapped negative.
int num(const Value& object, const char* key) {
    if (!object.is_object())
        return 0;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return 0;
    int64_t v = it->get<int64_t>();
    if (v > INT32_MAX || v < INT32_MIN)
        return 0;
    return static_cast<int>(v);
}
// Only a JSON true counts; the number 1 reads as false.
bool flag(const Value& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}
// Returns a reference into the object or to one shared null, so the result must not outlive the
// object. The other readers accept that null, which lets calls be nested without checks: a row
// without PAY gives a price of code 0 and quantity 0.
const Value& member(const Value& object, const char* key) {
    static const Value kNULL;
    if (!object.is_object())
        return kNULL;
    auto it = object.find(key);
    return it == object.end() ? kNULL : *it;
}
std::string text(const Value& object, const char* key) {
    const Value& v = member(object, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}
// Skips elements that are not objects, so a list built from it can be shorter than the JSON array
// and positions in the two need not agree.
template <class F>
void eachRow(const Value& array, F&& f) {
    if (!array.is_array())
        return;
    for (const auto& row : array)
        if (row.is_object())
            f(row);
}
std::vector<ItemQty> itemList(const Value& array) {
    std::vector<ItemQty> out;
    eachRow(array, [&](const Value& r) { out.push_back({num(r, "ITEM_CODE"), num(r, "QTY")}); });
    return out;
}
std::vector<ProbItem> probList(const Value& array) {
    std::vector<ProbItem> out;
    eachRow(array, [&](const Value& r) {
        out.push_back({num(r, "ITEM_CODE"), num(r, "QTY"), num(r, "PROB")});
    });
    return out;
}
std::vector<TypedReward> typedList(const Value& array) {
    std::vector<TypedReward> out;
    eachRow(array, [&](const Value& r) {
        out.push_back({num(r, "TYPE"), num(r, "ITEM_CODE"), num(r, "QTY")});
    });
    return out;
}

// A missing table is an empty table; a present but malformed one is an error.
bool readTable(const ContentSource& source, const std::string& path, Value& out, bool required) {
    auto textOf = source.readJson(path);
    if (!textOf || textOf->empty()) {
        // An absent and an empty file are treated alike. Only a required table then fails the
        // load; an optional one stays an empty array and its lookups find nothing.
        out = Value::array();
        if (required)
            engine::logError("content " + source.describe() + " lacks the table " + path);
        return !required;
    }
    auto parsed = engine::json::parse(*textOf, path);
    if (!parsed || !parsed->is_array()) {
        engine::logError("the table " + path + " is not a JSON array");
        return false;
    }
    out = std::move(*parsed);
    return true;
}

// The returned pointer goes into the vector, so it stays valid only while the vector is neither
// changed nor destroyed.
template <class Row, class Key>
const Row* firstOf(const std::vector<Row>& rows, Key key, int wanted) {
    for (const auto& row : rows)
        if (key(row) == wanted)
            return &row;
    return nullptr;
}

}  // namespace

int Tables::value(int key) const {
    for (const auto& [k, v] : m_Values)
        if (k == key)
            return v;
    return 0;
}
const ItemRow* Tables::item(int code) const {
    return firstOf(
        m_Items, [](auto& r) { return r.m_Code; }, code);
}
ItemType Tables::itemType(int code) const {
    const ItemRow* row = item(code);
    return row ? row->m_Type : ItemType::None;
}
const ShopRow* Tables::shop(int index) const {
    return firstOf(
        m_Shop, [](auto& r) { return r.m_Index; }, index);
}
const MissionRow* Tables::mission(int index) const {
    return firstOf(
        m_Missions, [](auto& r) { return r.m_Index; }, index);
}
const CharacterRow* Tables::character(int index) const {
    return firstOf(
        m_Characters, [](auto& r) { return r.m_Index; }, index);
}
const DirectionRow* Tables::direction(int index) const {
    return firstOf(
        m_Directions, [](auto& r) { return r.m_Index; }, index);
}
bool Tables::isCostume(int itemCode) const {
    for (int c : m_Costumes)
        if (c == itemCode)
            return true;
    return false;
}
const AttendanceRow* Tables::attendance(int index) const {
    return firstOf(
        m_Attendance, [](auto& r) { return r.m_Index; }, index);
}
const BoxRow* Tables::selectBox(int index) const {
    return firstOf(
        m_SelectBoxes, [](auto& r) { return r.m_Index; }, index);
}
const BoxRow* Tables::randomBox(int index) const {
    return firstOf(
        m_RandomBoxes, [](auto& r) { return r.m_Index; }, index);
}
const ChoiceRow* Tables::choice(int selectIndex) const {
    return firstOf(
        m_Choices, [](auto& r) { return r.m_SelectIndex; }, selectIndex);
}
// Null and an empty set mean different things: null says that no script was read for the episode,
// empty says that its script opens no group. groupBelongsTo accepts any group in the first case
// and none in the second.
const std::set<int>* Tables::scriptGroups(int directionIndex) const {
    auto it = m_ScriptGroups.find(directionIndex);
    return it == m_ScriptGroups.end() ? nullptr : &it->second;
}

std::shared_ptr<const Tables> loadTables(const ContentSource& source, bool review) {
    auto tables = std::make_shared<Tables>();
    Value items, shop, value, mission, character, direction, costume, attendance, selectItem, randomItem,
        choice;
    // The single & makes every readTable call run, so one load logs all the failing tables; &&
    // would stop at the first. The calls may run in any order, which is harmless because each
    // fills its own Value.
    bool ok = readTable(source, "Scripts/ITEM", items, true) &
              readTable(source, "Scripts/SHOP", shop, false) &
              readTable(source, "Scripts/VALUE", value, true) &
              readTable(source, "Scripts/MISSION", mission, true) &
              readTable(source, "Scripts/CHARACTER", character, false) &
              readTable(source, "Scripts/DIRECTION_SEQ", direction, true) &
              readTable(source, "Scripts/COSTUME", costume, false) &
              readTable(source, "Scripts/ATTENDANCE", attendance, false) &
              readTable(source, "Scripts/SELECTITEM", selectItem, false) &
              readTable(source, "Scripts/RANDOMITEM", randomItem, false) &
              readTable(source, review ? "Scripts/Review/SELECT" : "Scripts/SELECT", choice, false);
    if (!ok)
        return nullptr;

    // The casts to enum types here and below keep whatever number the table holds, so a type
    // outside the enum is stored as it is. Code that tests these types has to cope with values
    // that have no name.
    eachRow(items, [&](const Value& r) {
        tables->m_Items.push_back({static_cast<ItemType>(num(r, "ITEM_TYPE")), num(r, "ITEM_CODE"),
                                   num(r, "CHAR_CODE"), num(r, "FAVOR")});
    });
    eachRow(shop, [&](const Value& r) {
        const Value& pay = member(r, "PAYMENT");
        // The braces fill ShopRow by position. Most columns are plain ints, so reordering the
        // fields of the struct would mix them up without a compile error.
        tables->m_Shop.push_back({num(r, "INDEX"),
                                  flag(r, "ACTIVE"),
                                  static_cast<ShopType>(num(r, "TYPE")),
                                  {num(pay, "ITEM_CODE"), num(pay, "QTY")},
                                  itemList(member(r, "REWARD")),
                                  num(r, "IF_INDEX"),
                                  num(r, "MAX_PURCHASE"),
                                  num(r, "DAILY_MAX_PURCHASE"),
                                  num(r, "ITEM_DESC")});
    });
    eachRow(value, [&](const Value& r) { tables->m_Values.emplace_back(num(r, "INDEX"), num(r, "VALUE")); });
    eachRow(mission, [&](const Value& r) {
        tables->m_Missions.push_back({num(r, "INDEX"), probList(member(r, "REWARD"))});
    });
    eachRow(character, [&](const Value& r) {
        tables->m_Characters.push_back({num(r, "INDEX"), num(r, "UNLOCK")});
    });
    eachRow(direction, [&](const Value& r) {
        DirectionRow row;
        row.m_Index = num(r, "INDEX");
        row.m_File = text(r, "DIRECTION_FILE");
        // SCENE_NUMBER is an object with CURRENT and NEXT, and without it both scenes are 0.
        // nextDirection handles scene 0 before it compares scenes, so a row with m_Current 0 is
        // never found by its scene.
        row.m_Current = num(member(r, "SCENE_NUMBER"), "CURRENT");
        row.m_Next = num(member(r, "SCENE_NUMBER"), "NEXT");
        row.m_Type = static_cast<DirectionType>(num(r, "TYPE"));
        row.m_Pay = {num(member(r, "PAY"), "NEED_INDEX"), num(member(r, "PAY"), "NEED_QTY")};
        eachRow(member(r, "IF"), [&](const Value& c) {
            row.m_If.push_back(
                {static_cast<IfType>(num(c, "NEED_TYPE")), num(c, "NEED_INDEX"), num(c, "NEED_QTY")});
        });
        tables->m_Directions.push_back(std::move(row));
    });
    eachRow(costume, [&](const Value& r) { tables->m_Costumes.push_back(num(r, "ITEM_CODE")); });
    eachRow(attendance, [&](const Value& r) {
        tables->m_Attendance.push_back({num(r, "INDEX"), itemList(member(r, "REWARD"))});
    });
    // Both kinds of box share BoxRow. A pick box fills m_Picks and m_SelectQty and leaves m_Draws
    // empty; a random box fills m_Draws alone, with a select quantity of 0.
    eachRow(selectItem, [&](const Value& r) {
        tables->m_SelectBoxes.push_back(
            {num(r, "INDEX"), num(r, "SELECT_QTY"), typedList(member(r, "REWARD_LIST")), {}});
    });
    eachRow(randomItem, [&](const Value& r) {
        tables->m_RandomBoxes.push_back({num(r, "INDEX"), 0, {}, probList(member(r, "REWARD_LIST"))});
    });
    eachRow(choice, [&](const Value& r) {
        const Value& pay = member(r, "PAY");
        tables->m_Choices.push_back({num(r, "GROUP_CODE"),
                                     num(r, "SELECT_INDEX"),
                                     flag(r, "AD"),
                                     {num(pay, "NEED_INDEX"), num(pay, "NEED_QTY")},
                                     typedList(member(r, "REWARD"))});
    });

    // The rules rotate missions among at least two rows and charge shop prices that must not be negative.
    if (tables->m_Missions.size() < 2) {
        engine::logError("content " + source.describe() + ": the MISSION table needs at least two rows");
        return nullptr;
    }
    // Reward quantities are held to the same rule as the price, and a single bad row refuses the
    // whole content, not just that row. A quantity of 0 passes.
    for (const auto& row : tables->m_Shop) {
        bool negative = row.m_Payment.m_Qty < 0;
        for (const auto& r : row.m_Reward)
            negative |= r.m_Qty < 0;
        if (negative) {
            engine::logError("content: shop row " + std::to_string(row.m_Index) + " has a negative quantity");
            return nullptr;
        }
    }

    // Episode scripts: which choice groups each episode opens (for "this option belongs to that episode").
    const std::string folder = review ? "Scripts/Story/Review/" : "Scripts/Story/";
    size_t missing = 0;
    for (const auto& dir : tables->m_Directions) {
        if (dir.m_File.empty())
            continue;
        auto script = source.readJson(folder + dir.m_File);
        if (!script) {
            // Missing scripts are only counted, which gives one warning for the whole load and not
            // one per episode. The episode gets no entry in m_ScriptGroups.
            ++missing;
            continue;
        }
        auto rows = engine::json::parse(*script, dir.m_File);
        if (!rows || !rows->is_array())
            continue;
        // The entry is created even when no row opens a group, which marks the script as known.
        // Rows with the same index add to one set.
        auto& groups = tables->m_ScriptGroups[dir.m_Index];
        eachRow(*rows, [&](const Value& row) {
            // A script row without a SELECT object yields 0, so 0 cannot serve as a real group
            // code.
            int group = num(member(row, "SELECT"), "GROUP_CODE");
            if (group != 0)
                groups.insert(group);
        });
    }
    if (missing > 0)
        engine::logWarning(
            "content " + source.describe() + ": " + std::to_string(missing) +
            " episode scripts are missing; options of those episodes are not checked against them");
    return tables;
}

}  // namespace backend
