/*
 * Checks two helpers: enum names listed through a macro, and a map that remembers insertion order.
 * The enum tests go from value to name and back, and from one enum to another through the shared
 * name. The map tests read the order back through keys() after each kind of change, then check
 * copying, moving and equality.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/ordered_map.h"

namespace {

enum class kTYPE { None = 0, Base64 = 1, MD5 = 2 };
STORY_ENUM_NAMES(kTYPE, None, Base64, MD5)

enum kITEM : int { Gem = 200, Hint = 201, Ticket = 211 };
// The values have gaps, so a value between two listed ones, such as 202, must be refused and a
// range check would not do.
STORY_ENUM_NAMES(kITEM, Gem, Hint, Ticket)

struct Screen {
    // Base64 is 2 here but 1 in kTYPE, which lets the conversion test tell matching by name from
    // matching by number.
    enum class kNOTIFY { Refresh, Close, Base64 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Refresh, Close, Base64)
};

static_assert(engine::enumName(kTYPE::MD5) == "MD5", "names are usable at compile time");
static_assert(engine::enumCount<kITEM>() == 3);

TEST(EnumNames, NameValueAndDefinedTests) {
    EXPECT_EQ(engine::enumName(kTYPE::Base64), "Base64");
    // A value without a listed name gives an empty name, not an error.
    EXPECT_EQ(engine::enumName(static_cast<kTYPE>(7)), "");
    EXPECT_EQ(engine::enumName(Hint), "Hint");
    EXPECT_EQ(engine::enumName(Screen::kNOTIFY::Close), "Close");

    EXPECT_EQ(engine::enumParse<kITEM>("Ticket"), Ticket);
    EXPECT_EQ(engine::enumParse<kITEM>("ticket"), std::nullopt) << "names are case-sensitive";
    EXPECT_EQ(engine::enumFromInt<kITEM>(201), Hint);
    EXPECT_EQ(engine::enumFromInt<kITEM>(202), std::nullopt);

    EXPECT_TRUE(engine::enumIsDefined(kTYPE::None));
    EXPECT_FALSE(engine::enumIsDefined(static_cast<kTYPE>(3)));
    EXPECT_TRUE(engine::enumIsDefined<kITEM>(211));
    // 0 is what a value-initialized kITEM holds, and it is not a listed item.
    EXPECT_FALSE(engine::enumIsDefined<kITEM>(0));
}

TEST(EnumNames, ConvertBetweenEnumsByName) {
    // By number, kTYPE::Base64 (1) would become Close; by name it becomes Base64 (2).
    EXPECT_EQ(engine::enumConvert<Screen::kNOTIFY>(kTYPE::Base64), Screen::kNOTIFY::Base64);
    // kNOTIFY has no MD5, so the result is empty even though the number 2 exists there.
    EXPECT_EQ(engine::enumConvert<Screen::kNOTIFY>(kTYPE::MD5), std::nullopt);
    EXPECT_EQ(engine::enumConvert<kTYPE>(static_cast<Screen::kNOTIFY>(42)), std::nullopt);
}

TEST(EnumNames, EntriesInListOrder) {
    std::vector<std::string> names;
    for (const auto& entry : engine::enumEntries<kITEM>())
        names.emplace_back(entry.m_Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Gem", "Hint", "Ticket"}));
}

// Collects the keys in iteration order, the property most of the map tests compare.
std::vector<std::string> keys(const engine::OrderedMap<std::string, int>& map) {
    std::vector<std::string> out;
    for (const auto& [key, value] : map)
        out.push_back(key);
    return out;
}

TEST(OrderedMap, KeepsInsertionOrderThroughAssignEraseAndReinsert) {
    engine::OrderedMap<std::string, int> map;
    map.insertOrAssign("c", 1);
    map.insertOrAssign("a", 2);
    map["b"] = 3;
    EXPECT_EQ(keys(map), (std::vector<std::string>{"c", "a", "b"}));

    map.insertOrAssign("c", 10);  // replace keeps the place
    EXPECT_EQ(keys(map), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(*map.find("c"), 10);

    EXPECT_TRUE(map.erase("c"));
    EXPECT_FALSE(map.erase("c"));
    map["c"] = 4;  // re-inserted at the end
    EXPECT_EQ(keys(map), (std::vector<std::string>{"a", "b", "c"}));

    // The key is already there, so 99 is dropped and the stored 2 comes back.
    auto [value, added] = map.tryEmplace("a", 99);
    EXPECT_FALSE(added);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(map.find("zz"), nullptr);
    // A string_view does not convert to std::string implicitly, so the lookup has to accept the
    // view itself.
    EXPECT_TRUE(map.contains(std::string_view("b")));
    EXPECT_EQ(map.size(), 3u);
}

TEST(OrderedMap, CopiesAreIndependentAndMovesKeepEntries) {
    engine::OrderedMap<std::string, int> map{{"x", 1}, {"y", 2}};
    // Taken before the copy is made and changed, to show later that neither step moved the
    // original entry.
    int* y = map.find("y");
    auto copy = map;
    copy["x"] = 5;
    copy.erase("y");
    EXPECT_EQ(*map.find("x"), 1);
    EXPECT_EQ(*map.find("y"), 2);
    EXPECT_EQ(y, map.find("y")) << "references stay valid while the key lives";

    auto moved = std::move(map);
    EXPECT_EQ(keys(moved), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(*moved.find("y"), 2);
    EXPECT_TRUE(moved == (engine::OrderedMap<std::string, int>{{"x", 1}, {"y", 2}}));
    EXPECT_FALSE(moved == (engine::OrderedMap<std::string, int>{{"y", 2}, {"x", 1}}))
        << "order is part of equality";
}

TEST(OrderedMap, WorksWithNonStringKeys) {
    engine::OrderedMap<int, std::string> map;
    map[3] = "c";
    map[1] = "a";
    std::vector<int> order;
    for (const auto& [key, value] : map)
        order.push_back(key);
    // A map sorted by key would give 1, 3.
    EXPECT_EQ(order, (std::vector<int>{3, 1}));
}

}  // namespace
