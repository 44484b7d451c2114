// Costumes (wear, sell) and gifts: every refusal leaves the stored record exactly as it was.
#include <gtest/gtest.h>

#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

constexpr int kCOSTUME = 4101;     // character 2's costume
constexpr int kANY_GIFT = 3001;    // for any character, 10 favor
constexpr int kGIFT_FOR_3 = 3002;  // for character 3 only, 25 favor

// Builds the world configuration that replaces the default grants. A player starts with just the
// listed items, so any item 200 seen later was earned in the test.
Value grants(std::initializer_list<std::pair<int, int>> items) {
    Value list = Value::array();
    for (auto [code, qty] : items)
        list.push_back({{"ITEM_CODE", code}, {"QTY", qty}});
    return {{"newAccountGrants", list}};
}

// Turns an answer into one number: the error code, or 0 when the call was accepted.
int errorOf(const Value& answer) {
    return answer.contains("ERROR") ? answer["ERROR"]["CODE"].get<int>() : 0;
}

// A refused call answers the code and stores nothing.
void expectRefused(TestWorld& world, Player& p, const std::string& function, int api, const Value& members,
                   int code) {
    const std::string before = world.snapshot(p.m_Uid);
    EXPECT_EQ(errorOf(p.call(function, api, members)), code) << members.dump();
    EXPECT_EQ(world.snapshot(p.m_Uid), before) << members.dump();
}

TEST(WardrobeRules, OnlyAnOwnedCostumeIsWorn) {
    TestWorld world("", grants({{201, 1}}));
    Player p(world);
    expectRefused(world, p, "user", 4, {{"INDEX", kCOSTUME}}, 2003);
    expectRefused(world, p, "user", 4, {{"INDEX", kANY_GIFT}}, 2003);
}

// Starts with two costumes so that each refusal has one cause: the first sale fails because the
// costume is worn, not because it is the last.
TEST(WardrobeRules, ASpareCostumeSellsForTheTablePriceButNeverTheWornOneOrTheLast) {
    TestWorld world("", grants({{kCOSTUME, 2}}));
    Player p(world);
    p.call("user", 4, {{"INDEX", kCOSTUME}});
    ASSERT_EQ(p.m_Record["CLOTHES_INDEX"], kCOSTUME);
    expectRefused(world, p, "shop", 2, {{"ITEM_CODE", kCOSTUME}}, 2003);  // worn
    // INDEX 0 takes the costume off, which makes the spare one sellable.
    p.call("user", 4, {{"INDEX", 0}});
    expectRefused(world, p, "shop", 2, {{"ITEM_CODE", kANY_GIFT}}, 2001);  // not a costume
    expectRefused(world, p, "shop", 2, {{"ITEM_CODE", "x"}}, 1001);

    EXPECT_EQ(errorOf(p.call("shop", 2, {{"ITEM_CODE", kCOSTUME}})), 0);
    EXPECT_EQ(p.qty(kCOSTUME), 1);
    EXPECT_EQ(p.qty(200), 5) << "VALUE 30020 of the currency";
    EXPECT_EQ(world.storedRecord(p.m_Uid)["ITEM"][std::to_string(kCOSTUME)]["QTY"], 1);
    // Nothing is worn any more, so this refusal comes from the count of 1 alone.
    expectRefused(world, p, "shop", 2, {{"ITEM_CODE", kCOSTUME}}, 2002);  // the last one
}

TEST(GiftRules, EveryRefusalChangesNothing) {
    TestWorld world("", grants({{kANY_GIFT, 1}, {kGIFT_FOR_3, 1}, {kCOSTUME, 1}}));
    Player p(world);
    struct Case {
        const char* m_What;
        int m_Item;
        int m_Character;
        int m_Code;
    };
    // Every item in this list except 9999 is held, so a missing gift cannot explain the other
    // refusals.
    const Case cases[] = {
        {"not a gift", kCOSTUME, 2, 2001},
        {"unknown item", 9999, 2, 2001},
        {"a character that does not exist", kANY_GIFT, 42, 2003},
        {"a room not open yet", kGIFT_FOR_3, 3, 2003},
        {"a gift for someone else", kGIFT_FOR_3, 2, 2003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        expectRefused(world, p, "story", 2, {{"ITEM_CODE", c.m_Item}, {"CHARACTER_INDEX", c.m_Character}},
                      c.m_Code);
    }
    p.call("story", 2, {{"ITEM_CODE", kANY_GIFT}, {"CHARACTER_INDEX", 2}});
    EXPECT_EQ(p.qty(kANY_GIFT), 0);
    SCOPED_TRACE("not held any more");
    // The target is character 1 because character 2 has already received this gift and a repeat
    // there is a duplicate, as the next test shows. A new character leaves the empty stock as the
    // reason for 2002.
    expectRefused(world, p, "story", 2, {{"ITEM_CODE", kANY_GIFT}, {"CHARACTER_INDEX", 1}}, 2002);
}

// Two gifts are granted, so one is still held at the second attempt and the answer is 2006 rather
// than 2002. Favor stays at 10 instead of reaching 20.
TEST(GiftRules, TheSameGiftTwiceIsADuplicateEvenWhenHeld) {
    TestWorld world("", grants({{kANY_GIFT, 2}}));
    Player p(world);
    p.call("story", 2, {{"ITEM_CODE", kANY_GIFT}, {"CHARACTER_INDEX", 2}});
    expectRefused(world, p, "story", 2, {{"ITEM_CODE", kANY_GIFT}, {"CHARACTER_INDEX", 2}}, 2006);
    EXPECT_EQ(p.m_Record["STORY"]["FAVOR"]["2"]["QTY"], 10);
}

}  // namespace
}  // namespace backend::testing
