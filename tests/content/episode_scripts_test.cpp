// Every episode script (normal and review) plays to an end on every sequence of choices, and every row of it
// is shown on some sequence (or is an option's label).
#include <gtest/gtest.h>

#include <set>

#include "tests/content/content_files.h"
#include "tests/content/script_walk.h"

namespace content_test {
namespace {

using engine::json::Value;

// Group 0 and escape 0 leave their keys out, which the walker reads as a row without a choice and
// without an escape.
Value row(int index, int type, int group = 0, int escape = 0) {
    Value r = {{"INDEX", index}, {"SCRIPT", {{"SELECT_TYPE", type}, {"KOREAN", "가"}, {"ENGLISH", "a"}}}};
    if (group)
        r["SELECT"] = {{"GROUP_CODE", group}, {"TIME_LIMIT", 0}};
    if (escape)
        r["ESCAPE"] = escape;
    return r;
}

Value option(int group, int selectIndex, int button, int favorChar = 0, int favor = 0) {
    Value o = {{"GROUP_CODE", group},
               {"SELECT_INDEX", selectIndex},
               {"BUTTON_INDEX", button},
               {"REWARD", Value::array()}};
    // TYPE 1 is the reward type that the walker adds up as favor for the character in ITEM_CODE.
    if (favorChar)
        o["REWARD"].push_back({{"TYPE", 1}, {"ITEM_CODE", favorChar}, {"QTY", favor}});
    return o;
}

TEST(ScriptWalk, BranchesRejoinAtTheNextCommonRowAndNestedChoicesLeaveTheBranch) {
    // 1 asks; 2-3 branch 1; 4-6 branch 2 with a nested choice at 5 (labels 6 and 7 carry other branch
    // numbers); 8 common.
    Value rows = Value::array(
        {row(1, 0, 10), row(2, 1), row(3, 1), row(4, 2), row(5, 2, 20), row(6, 1), row(7, 3), row(8, 0)});
    Value select = Value::array(
        {option(10, 101, 2, 2, 5), option(10, 102, 4, 3, 7), option(20, 201, 6), option(20, 202, 7)});
    // Option 101 plays 3, then steps over 4-7 to 8. Option 102 plays 5, whose own choice offers 6
    // and 7; both of its options lead out of branch 2 to 8. That makes three paths, the first with
    // 5 favor for character 2 and the other two with 7 for character 3.
    auto result = walkEpisode(rowsByIndex(rows), choicesByGroup(select), false);
    EXPECT_TRUE(result.m_Errors.empty());
    EXPECT_EQ(result.m_Played, (std::set<int>{1, 3, 5, 8}));
    EXPECT_EQ(result.m_Labels, (std::set<int>{2, 4, 6, 7}));
    ASSERT_EQ(result.m_Paths.size(), 3u);
    EXPECT_EQ(result.m_Paths[0].m_ByCharacter.at(2), 5);
    EXPECT_EQ(result.m_Paths[1].m_ByCharacter.at(3), 7);
}

TEST(ScriptWalk, EscapeEndsTheEpisodeExceptTheSuccessMarkerOfThePrologue) {
    Value rows = Value::array({row(1, 0), row(2, 0, 0, 1), row(3, 0)});
    // Row 2 carries ESCAPE 1, so the normal walk stops there, while the prologue walk passes it
    // and reaches row 3.
    auto normal = walkEpisode(rowsByIndex(rows), {}, false);
    auto prologue = walkEpisode(rowsByIndex(rows), {}, true);
    EXPECT_FALSE(normal.m_Played.count(3));
    EXPECT_TRUE(prologue.m_Played.count(3));
}

TEST(ScriptWalk, ReportsAChoiceWithoutOptionsOrWithABadLabel) {
    Value rows = Value::array({row(1, 0, 30), row(2, 0, 40), row(3, 0)});
    // The walk gives up at row 1, whose group 30 has no options, so the choice at row 2 is not
    // reached in either case.
    EXPECT_FALSE(walkEpisode(rowsByIndex(rows), {}, false).m_Errors.empty());
    Value select = Value::array({option(30, 301, 3)});  // label row 3 is a common row
    EXPECT_FALSE(walkEpisode(rowsByIndex(rows), choicesByGroup(select), false).m_Errors.empty());
}

// Pairs a script folder with the choice table its scripts must be walked with; both are relative
// to the bundle's Scripts folder.
struct Variant {
    const char* m_Folder;
    const char* m_Select;
};

class EpisodeScripts : public ::testing::TestWithParam<Variant> {};

TEST_P(EpisodeScripts, EveryRowIsReachableAndEveryPathEnds) {
    auto directions = table("DIRECTION_SEQ");
    auto choices = choicesByGroup(table(GetParam().m_Select));
    ASSERT_TRUE(directions.is_array());
    for (const auto& direction : directions) {
        std::string file = direction.value("DIRECTION_FILE", "");
        SCOPED_TRACE(file);
        auto rows = load(std::string("bundles/scripts/Scripts/") + GetParam().m_Folder + file + ".json");
        ASSERT_TRUE(rows.is_array() && !rows.empty());
        auto byIndex = rowsByIndex(rows);
        // rowsByIndex keeps one row per INDEX, so the sizes differ as soon as a number repeats.
        ASSERT_EQ(byIndex.size(), rows.size()) << "repeated INDEX";
        // With n distinct numbers, a first of 1 and a last of n leave no room for a gap: three
        // rows numbered 1, 2, 4 end at 4, not 3.
        EXPECT_EQ(byIndex.begin()->first, 1);
        EXPECT_EQ(byIndex.rbegin()->first, static_cast<int>(rows.size())) << "INDEX has gaps";

        // Direction TYPE 0 is the Prologue, the one episode that plays on past an ESCAPE 1 row.
        auto result = walkEpisode(byIndex, choices, intOf(direction, "TYPE") == 0);
        for (const auto& error : result.m_Errors)
            ADD_FAILURE() << error;
        EXPECT_FALSE(result.m_Paths.empty());
        // A label row is seen as a button and play starts at the row after it, so being a label
        // counts as shown.
        for (const auto& [index, row] : byIndex) {
            EXPECT_TRUE(result.m_Played.count(index) || result.m_Labels.count(index))
                << "row " << index << " is never shown";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, EpisodeScripts,
                         ::testing::Values(Variant{"Story/", "SELECT"},
                                           Variant{"Story/Review/", "Review/SELECT"}));

TEST(ChoiceTable, SelectIndexesAreUniqueAndReviewKeepsTheSameButtons) {
    auto normal = table("SELECT");
    auto review = table("Review/SELECT");
    ASSERT_TRUE(normal.is_array() && review.is_array());
    std::map<int, std::pair<int, int>> byIndex;
    for (const auto& e : normal) {
        int index = intOf(e, "SELECT_INDEX");
        // emplace refuses an existing key and returns false in second, which is how a repeat shows
        // up.
        EXPECT_TRUE(
            byIndex.emplace(index, std::make_pair(intOf(e, "GROUP_CODE"), intOf(e, "BUTTON_INDEX"))).second)
            << "SELECT_INDEX " << index << " repeats";
    }
    ASSERT_EQ(review.size(), normal.size());
    for (const auto& e : review) {
        // Entries are matched by SELECT_INDEX, not by position, so the review table may list them
        // in another order, but group and button must agree.
        auto it = byIndex.find(intOf(e, "SELECT_INDEX"));
        ASSERT_NE(it, byIndex.end());
        EXPECT_EQ(it->second, std::make_pair(intOf(e, "GROUP_CODE"), intOf(e, "BUTTON_INDEX")));
    }
}

}  // namespace
}  // namespace content_test
