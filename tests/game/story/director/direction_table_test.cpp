/*
 * Checks how DirectionTable picks the next episode from a table and a player's record, and how it
 * measures and lists the story line. A test builds the record with SetUser, then asks the table
 * and compares INDEX values. Some tests use the demo content, whose numbers are tied to that data;
 * the rest use small tables written inline to isolate one rule. A change to the demo sequence can
 * therefore fail tests here without any change in the selection code.
 */
#include "game/story/director/direction_table.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/story/director/direction_fixture.h"

namespace {

using kTYPE = DirectionData::kTYPE;

// Each test gets a fresh fixture, so the demo table is read again and `user` starts without a
// record.
struct DirectionTableTest : ::testing::Test {
    std::vector<DirectionData> demo = DemoDirections();
    DataManager user;

    int Next(const std::vector<DirectionData>& list, DataManager* record) {
        // The table is a temporary that is gone after this line, so the returned entry has to
        // outlive it; here the entry is read while the caller's list still exists. A null result
        // is reported as 0, an INDEX no table here uses.
        const DirectionData* data = DirectionTable(list, record).GetNextDirectionData();
        return data ? data->INDEX : 0;
    }
};

TEST_F(DirectionTableTest, SceneZeroOrNoRecordGivesThePrologue) {
    EXPECT_EQ(Next(demo, nullptr), 100);
    EXPECT_EQ(Next(demo, &user), 100);  // no record yet
    // A later play-through makes no difference: scene 0 leads to the prologue in round 2 as well.
    SetUser(user, {.scene = 0, .round = 2});
    EXPECT_EQ(Next(demo, &user), 100);
}

TEST_F(DirectionTableTest, NextEpisodeOfTheDemoStoryLine) {
    struct Case {
        UserFacts facts;
        int expected;
    };
    // The same scene appears with different facts so that a single fact decides the result. In
    // scene 7, favor 50 with character 3 satisfies one condition and gives 122, while favor 50
    // with all four satisfies the four conditions of 125, which then outranks the endings with
    // one.
    const Case cases[] = {
        {{.scene = 1}, 101},
        {{.scene = 3}, 103},
        // Scene 5 offers only dates, each needing its costume: without one the first special stands in.
        {{.scene = 5}, 110},
        {{.scene = 5, .clothes = 541}, 112},
        // Scene 6: the festival hanbok episode (a condition) beats the plain one.
        {{.scene = 6, .clothes = 501}, 105},
        {{.scene = 6}, 106},
        // Scene 7: the ending with the favor condition that holds beats the normal one; the hidden ending,
        // with four conditions, wins when all hold.
        {{.scene = 7}, 120},
        {{.scene = 7, .favor = {{3, 50}}}, 122},
        {{.scene = 7, .favor = {{2, 50}, {3, 50}, {4, 50}, {5, 50}}}, 125},
    };
    for (const Case& c : cases) {
        SetUser(user, c.facts);
        EXPECT_EQ(Next(demo, &user), c.expected) << "scene " << c.facts.scene;
    }
}

// Entries 2 to 4 compete in scene 1, entries 5 to 7 in scene 2, and 8 stands alone in scene 3 with
// a condition the tests leave unmet. The order of 3 and 4 matters, because the tie is decided by
// it.
const char* kFIXTURE = R"([
  {"INDEX": 1, "TYPE": 0, "SCENE_NUMBER": {"CURRENT": 0, "NEXT": 1}},
  {"INDEX": 2, "TYPE": 1, "SCENE_NUMBER": {"CURRENT": 1, "NEXT": 2}},
  {"INDEX": 3, "TYPE": 2, "SCENE_NUMBER": {"CURRENT": 1, "NEXT": 2},
   "IF": [{"NEED_TYPE": 1, "NEED_INDEX": 2, "NEED_QTY": 10}]},
  {"INDEX": 4, "TYPE": 2, "SCENE_NUMBER": {"CURRENT": 1, "NEXT": 2},
   "IF": [{"NEED_TYPE": 1, "NEED_INDEX": 3, "NEED_QTY": 10}]},
  {"INDEX": 5, "TYPE": 3, "SCENE_NUMBER": {"CURRENT": 2, "NEXT": 3}},
  {"INDEX": 6, "TYPE": 2, "SCENE_NUMBER": {"CURRENT": 2, "NEXT": 3},
   "IF": [{"NEED_TYPE": 3, "NEED_INDEX": 99, "NEED_QTY": 0}]},
  {"INDEX": 7, "TYPE": 5, "SCENE_NUMBER": {"CURRENT": 2, "NEXT": 3},
   "IF": [{"NEED_TYPE": 9, "NEED_INDEX": 1, "NEED_QTY": 0}]},
  {"INDEX": 8, "TYPE": 2, "SCENE_NUMBER": {"CURRENT": 3, "NEXT": 0},
   "IF": [{"NEED_TYPE": 2, "NEED_INDEX": 77, "NEED_QTY": 0}]}
])";

TEST_F(DirectionTableTest, MostSpecificWinsAndTableOrderBreaksTies) {
    const auto list = Directions(kFIXTURE);
    SetUser(user, {.scene = 1});
    EXPECT_EQ(Next(list, &user), 2);  // no condition holds: the plain one
    // Favor of exactly 10 meets NEED_QTY 10. Entry 4 then holds with one condition and beats entry
    // 2, which has none; entry 3 fails because character 2 has no favor.
    SetUser(user, {.scene = 1, .favor = {{3, 10}}});
    EXPECT_EQ(Next(list, &user), 4);
    SetUser(user, {.scene = 1, .favor = {{2, 10}, {3, 10}}});
    EXPECT_EQ(Next(list, &user), 3);  // both hold with one condition each: first in table order
}

TEST_F(DirectionTableTest, GiftsAreNeverOfferedAndUnknownConditionsFail) {
    const auto list = Directions(kFIXTURE);
    // Scene 2: the gift has no condition but is dropped; 6 needs a clear; 7 (Special) has a condition of an
    // unknown kind and so fails, yet stands in as the Special fallback.
    SetUser(user, {.scene = 2});
    EXPECT_EQ(Next(list, &user), 7);
    // A clear of 99 in round 0 is enough for entry 6. An entry whose condition really holds goes
    // before the Special fallback.
    SetUser(user, {.scene = 2, .clears = {{99, 0}}});
    EXPECT_EQ(Next(list, &user), 6);
}

TEST_F(DirectionTableTest, NoMatchingData) {
    const auto list = Directions(kFIXTURE);
    SetUser(user, {.scene = 3});
    // Capturing has to start before the lookup, or the message would be missed. Scene 3 has a
    // candidate whose condition fails and no Special to fall back on; scene 42 further down has no
    // entry at all.
    engine::LogCapture log;
    EXPECT_EQ(Next(list, &user), 0);
    EXPECT_TRUE(log.contains("No matching data"));
    SetUser(user, {.scene = 42});
    EXPECT_EQ(Next(list, &user), 0);
}

TEST_F(DirectionTableTest, TableWithoutPrologue) {
    const auto list = Directions(R"([{"INDEX": 2, "TYPE": 1, "SCENE_NUMBER": {"CURRENT": 1, "NEXT": 2}}])");
    DirectionTable table(list, &user);
    EXPECT_EQ(table.GetNextDirectionData(), nullptr);
    // Without a prologue the chain has no start, so its length is 0. The fraction is then a plain
    // 1 rather than a division by zero.
    EXPECT_EQ(table.GetCountStoryLine(), 0);
    EXPECT_FLOAT_EQ(table.GetOrderStoryLine(2), 1.0f);
    const std::vector<DirectionData> empty;
    EXPECT_EQ(DirectionTable(empty, nullptr).GetNextDirectionData(), nullptr);
}

TEST_F(DirectionTableTest, StoryLineFractionOfEveryMainEpisode) {
    DirectionTable table(demo, &user);
    // 100 -> 101 -> 102 -> 103 -> 104 -> 110 -> 105 -> 120, then scene 0 is the prologue again.
    ASSERT_EQ(table.GetCountStoryLine(), 8);
    for (const DirectionData& data : table.GetDirectionDatas(kTYPE::Main, false)) {
        // An entry's fraction is its place in the chain, counted from 0 at the prologue, over the
        // length 8. The last branch stands for 104, fourth after the prologue: 4 / 8 = 0.5.
        const float expected = data.INDEX == 101 ? 1 / 8.0f : data.INDEX == 102 ? 2 / 8.0f : 4 / 8.0f;
        EXPECT_FLOAT_EQ(table.GetOrderStoryLine(data.INDEX), expected) << data.INDEX;
    }
    // The loop above would also pass on an empty list, so the number of Main entries is checked
    // separately.
    EXPECT_EQ(table.GetDirectionDatas(kTYPE::Main, false).size(), 3u);
    // Off the chain: the walk runs to its end. The prologue itself never matches.
    EXPECT_FLOAT_EQ(table.GetOrderStoryLine(106), 1.0f);
    EXPECT_FLOAT_EQ(table.GetOrderStoryLine(100), 1.0f);
    EXPECT_FLOAT_EQ(table.GetOrderStoryLine(120), 7 / 8.0f);
}

TEST_F(DirectionTableTest, StoryLineOfALoopingTableEnds) {
    const auto list = Directions(R"([
      {"INDEX": 1, "TYPE": 0, "SCENE_NUMBER": {"CURRENT": 0, "NEXT": 1}},
      {"INDEX": 2, "TYPE": 1, "SCENE_NUMBER": {"CURRENT": 1, "NEXT": 1}}])");
    DirectionTable table(list, nullptr);
    // Entry 2 leads back to its own scene, so following NEXT would never end by itself. Only an
    // upper bound is checked, one more than the two entries; the exact count is left open.
    EXPECT_LE(table.GetCountStoryLine(), 3);
    // Entry 2 comes right after the prologue, so its fraction is 1 over whatever count was
    // reported: 0.5 for a count of 2.
    EXPECT_FLOAT_EQ(table.GetOrderStoryLine(2), 1.0f / table.GetCountStoryLine());
}

TEST_F(DirectionTableTest, CriticalListsOnePerSceneUnlessAllAreAsked) {
    DirectionTable table(demo, &user);
    std::vector<int> first, all;
    for (const auto& d : table.GetDirectionDatas(kTYPE::Critical, false))
        first.push_back(d.INDEX);
    for (const auto& d : table.GetDirectionDatas(kTYPE::Critical, true))
        all.push_back(d.INDEX);
    // 105 and 106 both belong to scene 6. Without the flag only the first in table order is kept.
    EXPECT_EQ(first, (std::vector<int>{103, 105}));
    EXPECT_EQ(all, (std::vector<int>{103, 105, 106}));
}

TEST_F(DirectionTableTest, EndingsMemoriesAndGifts) {
    DirectionTable table(demo, &user);
    struct Case {
        int type;
        int expected;
    };
    // An ending type the table does not know, here 9, gives null, which the check turns into 0.
    for (Case c : {Case{0, 120}, {2, 121}, {5, 124}, {6, 125}, {9, 0}}) {
        const DirectionData* data = table.GetEndingDirectionData(c.type);
        EXPECT_EQ(data ? data->INDEX : 0, c.expected) << c.type;
    }
    EXPECT_EQ(table.GetEndingDirectionDataOfCharacter(1)->INDEX, 120);
    EXPECT_EQ(table.GetEndingDirectionDataOfCharacter(3)->INDEX, 122);
    // Looks up the other way round, from ending to character. In the cases checked the number is
    // INDEX minus 119: 120 gives 1, 123 gives 4 and 125 gives 6.
    EXPECT_EQ(table.GetWhoIsEndingData(120), 1);
    EXPECT_EQ(table.GetWhoIsEndingData(123), 4);
    EXPECT_EQ(table.GetWhoIsEndingData(125), 6);
    EXPECT_EQ(table.GetGiftDirectionData(403)->INDEX, 141);
    EXPECT_EQ(table.GetGiftDirectionData(200), nullptr);
    std::vector<int> memories;
    for (const auto& d : table.GetMemoryDirectionDatas(2))
        memories.push_back(d.INDEX);
    EXPECT_EQ(memories, (std::vector<int>{130, 134}));

    const DirectionData* ending = nullptr;
    // The table was built before this record was set, so it must read the player's data at the
    // time of each call.
    SetUser(user, {.scene = 7, .favor = {{4, 49}}});
    // The ending is handed out even when its condition fails, so a caller can tell which one is
    // still locked. Favor 49 is one short; 50 in the next record is enough.
    EXPECT_FALSE(table.TryGetEndingCondition(4, ending));
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->INDEX, 123);
    SetUser(user, {.scene = 7, .favor = {{4, 50}}});
    EXPECT_TRUE(table.TryGetEndingCondition(4, ending));
    EXPECT_TRUE(table.TryGetEndingCondition(0, ending));
}

TEST_F(DirectionTableTest, ConditionByTypeAndIndex) {
    DirectionTable table(demo, &user);
    SetUser(user, {.scene = 6, .clothes = 501});
    // This form asks for an episode tied to one given condition, not for the best match. Costume
    // 501 is worn in scene 6 and leads to 105, while 502 leads to nothing.
    const DirectionData* data = table.GetNextDirectionData(IfData::kTYPE::Clothes, 501);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->INDEX, 105);
    EXPECT_EQ(table.GetNextDirectionData(IfData::kTYPE::Clothes, 502), nullptr);
    SetUser(user, {.scene = 5});
    // A character condition always holds.
    EXPECT_EQ(table.GetNextDirectionData(IfData::kTYPE::Character, 3)->INDEX, 111);
    // Without a record this form gives null, unlike the form without arguments, which falls back
    // to the prologue.
    EXPECT_EQ(DirectionTable(demo, nullptr).GetNextDirectionData(IfData::kTYPE::Character, 3), nullptr);
}

}  // namespace
