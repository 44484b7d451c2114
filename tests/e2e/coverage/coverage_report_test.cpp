// The coverage model and report against a small pack of its own: an episode with a two-way choice whose
// second option is priced and a row after its failure row, an ending without conditions and an ending that
// needs an episode the pack does not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/coverage/coverage_model.h"
#include "app/coverage/coverage_report.h"
#include "engine/json/record.h"
#include "game/services/event_log.h"
#include "game/story/vn_story_parse.h"

namespace {

namespace fs = std::filesystem;
// Builds a model of the fixture pack from its JSON files, books hand-written game events into a
// run record and compares the two in a report. No game runs here, so each test decides exactly
// which rows, options and endings count as seen. The model tests check what can be reached at all;
// the report tests check what is listed as missing, for which reason, and when a run counts as
// complete. The expected numbers come from the fixture files, so a change to a row, option or
// episode there has to be carried over here.
const fs::path kPack = fs::path(STORY_TEST_SOURCE_DIR) / "tests/e2e/coverage/fixture_pack";

// A file that can't be opened gives an empty string and no failure here, so a missing fixture
// shows up only in what the parsers make of it.
std::string Read(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// EXPECT is used because ASSERT can't stand in a function that returns a value. When the direction
// list does not parse, an empty one goes into the model and the tests fail on their counts.
Coverage::PackModel Pack() {
    auto directions = engine::json::readRecordList<DirectionData>(Read(kPack / "DIRECTION_SEQ.json"));
    EXPECT_TRUE(directions);
    return Coverage::BuildModel(
        directions ? *directions : std::vector<DirectionData>{},
        VNStoryParse::ParseSelectText(Read(kPack / "SELECT.json")),
        [](const DirectionData& data) {
            return VNStoryParse::ParseStoryText(Read(kPack / (data.DIRECTION_FILE + ".json")));
        },
        [](int) { return 100; });
}

GameEvent Event(const std::string& kind, std::vector<std::pair<std::string, GameEvent::Value>> fields) {
    return GameEvent{kind, 0, std::move(fields)};
}

TEST(CoverageModel, CountsTheRowsThatShowAndWalksThePathsOfTheChoices) {
    const Coverage::PackModel pack = Pack();
    ASSERT_EQ(pack.m_Episodes.size(), 3u);
    const Coverage::EpisodeModel* episode = pack.Find(1);
    ASSERT_NE(episode, nullptr);
    EXPECT_TRUE(episode->m_Loaded);
    // Row 8 is in this list but not in the reachable one below: it still counts as a row of the
    // episode, which lets the report name it as unreachable.
    EXPECT_EQ(episode->m_Rows, (std::vector<int>{1, 2, 4, 6, 7, 8})) << "the option labels are not rows";
    EXPECT_EQ(episode->m_Reachable, (std::set<int>{1, 2, 4, 6, 7})) << "nothing goes on past a failure row";
    ASSERT_EQ(episode->m_Options.size(), 2u);
    EXPECT_TRUE(episode->m_Options[0].m_Reachable);
    EXPECT_EQ(episode->m_Options[1].m_QuestionRow, 2);
    EXPECT_TRUE(pack.Find(2)->m_NeverTrue.empty());
    ASSERT_EQ(pack.Find(3)->m_NeverTrue.size(), 1u);
    EXPECT_NE(pack.Find(3)->m_NeverTrue[0].find("Story 99"), std::string::npos);
}

TEST(CoverageModel, OnlyThePrologueGoesOnPastItsSuccessRow) {
    const auto rows =
        VNStoryParse::ParseStoryText(R"([{"INDEX": 1}, {"INDEX": 2, "ESCAPE": 1}, {"INDEX": 3}])");
    ASSERT_TRUE(rows);
    // The last argument decides whether the walk ends at row 2, the one with ESCAPE 1: true stops
    // there and leaves out row 3, false goes on to it.
    EXPECT_EQ(Coverage::ReachableRows(*rows, {}, true), (std::set<int>{1, 2}));
    EXPECT_EQ(Coverage::ReachableRows(*rows, {}, false), (std::set<int>{1, 2, 3}));
}

TEST(CoverageReport, NamesWhatWasNeverReachedWithItsReason) {
    Coverage::RunRecord record;
    // Rows 6 and 8 are left out on purpose: the first could have been reached and the second could
    // not, so the report owes a different reason for each.
    for (int row : {1, 2, 4, 7})
        record.Book(Event("row", {{"episode", std::int64_t{1}}, {"index", std::int64_t{row}}}));
    record.Book(Event("choice-taken", {{"episode", std::int64_t{1}}, {"option", std::int64_t{101}}}));
    record.Book(Event("row", {{"episode", std::int64_t{2}}, {"index", std::int64_t{1}}}));
    EXPECT_TRUE(record.Book(Event("ending", {{"episode", std::int64_t{2}}})));
    EXPECT_FALSE(record.Book(Event("row", {{"episode", std::int64_t{1}}, {"index", std::int64_t{1}}})))
        << "a row seen again is nothing new";

    const Coverage::Report report = Coverage::BuildReport(Pack(), record, 12.5, 750);
    EXPECT_FALSE(report.Complete());
    EXPECT_EQ(report.m_Endings, 2);
    EXPECT_EQ(report.m_EndingsReached, 1);
    // Keyed by episode and item, such as "1 row 6", so the order of the report's list does not
    // matter.
    std::map<std::string, std::string> missing;
    for (const Coverage::Missing& m : report.m_Missing)
        missing[std::to_string(m.m_Episode) + " " + m.m_What] = m.m_Reason;
    const std::pair<const char*, const char*> expected[] = {
        {"1 row 6", "condition never true"},      {"1 row 8", "unreachable row"},
        {"1 option 102", "priced 5 of item 200"}, {"3 ending", "Story 99 (no such episode)"},
        {"3 episode", "condition never true"},
    };
    // Comparing the sizes first catches an entry that nobody expected; the loop alone would only
    // notice an expected one that is absent.
    EXPECT_EQ(missing.size(), std::size(expected));
    for (const auto& [what, reason] : expected) {
        ASSERT_TRUE(missing.count(what)) << what;
        EXPECT_NE(missing[what].find(reason), std::string::npos) << what << ": " << missing[what];
    }
    EXPECT_NE(report.m_Text.find("1 rounds in 12.5 s"), std::string::npos) << report.m_Text;
    // Unreachable rows stay in the total: rows 1, 2, 4 and 7 were seen out of 1, 2, 4, 6, 7 and 8,
    // which gives 4 of 6.
    EXPECT_NE(report.m_Text.find("episode 1 EP_A (Prologue): rows 4 of 6, options 1 of 2"), std::string::npos)
        << report.m_Text;
    EXPECT_NE(report.m_Text.find("coverage: 5 never reached"), std::string::npos) << report.m_Text;
}

TEST(CoverageReport, ARunThatSawEverythingIsComplete) {
    // What can never be seen is cut from the data before the model is built; otherwise no set of
    // events could make the report complete.
    auto directions = engine::json::readRecordList<DirectionData>(Read(kPack / "DIRECTION_SEQ.json"));
    ASSERT_TRUE(directions);
    directions->pop_back();  // without the ending that cannot be reached
    const Coverage::PackModel pack = Coverage::BuildModel(
        *directions, VNStoryParse::ParseSelectText(Read(kPack / "SELECT.json")),
        [](const DirectionData& data) {
            auto rows = VNStoryParse::ParseStoryText(Read(kPack / (data.DIRECTION_FILE + ".json")));
            if (rows && data.INDEX == 1)
                rows->pop_back();  // nor the row after the escape
            return rows;
        },
        [](int) { return 100; });
    Coverage::RunRecord record;
    for (int row : {1, 2, 4, 6, 7})
        record.Book(Event("row", {{"episode", std::int64_t{1}}, {"index", std::int64_t{row}}}));
    // These events carry no episode, unlike the one in the test above, so the option's id alone
    // has to be enough to mark it as taken.
    for (int option : {101, 102})
        record.Book(Event("choice-taken", {{"option", std::int64_t{option}}}));
    record.Book(Event("row", {{"episode", std::int64_t{2}}, {"index", std::int64_t{1}}}));
    record.Book(Event("ending", {{"episode", std::int64_t{2}}}));
    const Coverage::Report report = Coverage::BuildReport(pack, record, 1, 60);
    EXPECT_TRUE(report.Complete()) << report.m_Text;
    EXPECT_NE(report.m_Text.find("coverage: complete"), std::string::npos);
}

}  // namespace
