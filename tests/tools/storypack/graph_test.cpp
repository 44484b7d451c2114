/*
 * Tests the story graph at two levels. The GraphOutput tests call runGraph on a whole pack and
 * read the files it writes, while the EpisodeWalk tests pass small hand-made tables to
 * episodeGraph. Both read the DOT text back through parseDot and compare node ids and edges, so
 * layout and labels may change freely as long as the line shape stays. The commands run inside the
 * test process, which lets the tests capture their output and change PATH for them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "fixture.h"
#include "tools/storypack/commands.h"
#include "tools/storypack/run_tool.h"
#include "tools/storypack/story_graph.h"

using namespace storypack;
using engine::json::Value;
namespace fs = std::filesystem;

namespace {

// A missing file reads as empty text, which parseDot turns into empty sets, so the lookups that
// follow fail.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Node ids and edges ("a->b") of a DOT text as the writer lays it out.
struct ParsedDot {
    std::set<std::string> m_Nodes;
    std::set<std::string> m_Edges;
};

// Takes one statement per line and ignores lines that match neither pattern. For example, a line
// "a" -> "b" [label="x"] adds the edge a->b and no node, because a node needs its label straight
// after the first id.
ParsedDot parseDot(const std::string& text) {
    ParsedDot out;
    // The re delimiter is needed because the patterns contain a bracket followed by a quote, which
    // would end a plain raw string.
    static const std::regex kNODE(R"re(^\s*"([^"]+)" \[label=)re");
    static const std::regex kEDGE(R"re(^\s*"([^"]+)" -> "([^"]+)")re");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, kEDGE))
            out.m_Edges.insert(m[1].str() + "->" + m[2].str());
        else if (std::regex_search(line, m, kNODE))
            out.m_Nodes.insert(m[1].str());
    }
    return out;
}

class GraphOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is only named here; creating it is left to runGraph.
        m_Out = fs::temp_directory_path() / ("storypack-graph-" + std::to_string(std::random_device{}()));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_Out, ec);
    }
    int run(const fs::path& source) {
        CommandOptions options;
        options.m_Source = source.string();
        options.m_Out = m_Out.string();
        return runGraph(options);
    }
    // This is the real content folder and not a copy, so tests must only read from it.
    static fs::path demoContent() { return fs::path(STORY_TEST_SOURCE_DIR) / "content"; }
    fs::path m_Out;
};

TEST_F(GraphOutput, DemoPackGraphHoldsEveryEpisodeOfTheDirectionSequence) {
    ASSERT_EQ(run(demoContent()), 0);
    const ParsedDot story = parseDot(readText(m_Out / "story.dot"));
    auto directions =
        engine::json::parse(readText(demoContent() / "bundles/scripts/Scripts/DIRECTION_SEQ.json"));
    // Checked before the loop, which would otherwise pass on an empty table without testing
    // anything.
    ASSERT_TRUE(directions && directions->is_array());
    ASSERT_FALSE(directions->empty());
    for (const Value& d : *directions) {
        // INDEX gives the episode's node in the story graph, while DIRECTION_FILE gives the name
        // of its own DOT file.
        const long long index = d["INDEX"].get<long long>();
        const std::string file = d["DIRECTION_FILE"].get<std::string>();
        EXPECT_TRUE(story.m_Nodes.count(episodeNodeId(index))) << file;
        const ParsedDot episode = parseDot(readText(m_Out / "episodes" / (file + ".dot")));
        EXPECT_TRUE(episode.m_Nodes.count("start")) << file;
        EXPECT_FALSE(episode.m_Edges.empty()) << file;
    }
    // The scene chain: the prologue leads to the first main episode, an ending back to a new round.
    EXPECT_TRUE(story.m_Edges.count("ep_100->ep_101"));
    EXPECT_TRUE(story.m_Edges.count("ep_120->ep_100"));
    // Both critical episodes of scene 6 follow the special episodes of scene 5.
    EXPECT_TRUE(story.m_Edges.count("ep_110->ep_105"));
    EXPECT_TRUE(story.m_Edges.count("ep_110->ep_106"));
}

TEST_F(GraphOutput, RendersSvgWhenGraphvizIsInstalled) {
    // Without Graphviz there is no SVG to look at, so the test is skipped rather than failed.
    if (!toolAvailable("dot"))
        GTEST_SKIP() << "Graphviz 'dot' is not installed";
    ASSERT_EQ(run(demoContent()), 0);
    const std::string svg = readText(m_Out / "story.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("EP_PROLOGUE"), std::string::npos);
    EXPECT_TRUE(fs::exists(m_Out / "episodes" / "EP_MAIN_01.svg"));
}

TEST_F(GraphOutput, WithoutGraphvizWritesDotAndSaysSvgWasSkipped) {
    const char* path = std::getenv("PATH");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = path ? path : "";
    // A sibling of m_Out, so the output folder is still left for runGraph to create. TearDown does
    // not cover it, so the test removes it itself.
    const fs::path empty = m_Out.string() + "-nopath";
    fs::create_directories(empty);
    setenv("PATH", empty.c_str(), 1);
    testing::internal::CaptureStdout();
    const int code = run(demoContent());
    const std::string said = testing::internal::GetCapturedStdout();
    // PATH belongs to the whole process, so it is put back before any expectation is checked and
    // before other tests run.
    setenv("PATH", saved.c_str(), 1);
    fs::remove_all(empty);
    EXPECT_EQ(code, 0);
    EXPECT_NE(said.find("SVG skipped"), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(m_Out / "story.dot"));
    EXPECT_FALSE(fs::exists(m_Out / "story.svg"));
}

struct BadPack {
    // Becomes part of the test's name, so it must be unique and made of characters GoogleTest
    // accepts there.
    const char* m_Name;
    std::function<void(const FixtureCopy&)> m_Break;
    std::string m_File;  // the file the message must name
};

// Adds only the parameter interface, because TestWithParam would bring in a second ::testing::Test
// base next to the one from GraphOutput.
class GraphBadInput : public GraphOutput, public ::testing::WithParamInterface<BadPack> {};

TEST_P(GraphBadInput, FailsNamingTheFile) {
    FixtureCopy fx("good");
    GetParam().m_Break(fx);
    testing::internal::CaptureStderr();
    const int code = run(fx.root());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(code, 0);
    EXPECT_NE(said.find(GetParam().m_File), std::string::npos) << said;
    // Bad input must be found before the story graph is written, so no partial result is left.
    EXPECT_FALSE(fs::exists(m_Out / "story.dot"));
}

const std::string kSCRIPTS = "bundles/scripts/Scripts/";

INSTANTIATE_TEST_SUITE_P(
    Packs, GraphBadInput,
    ::testing::Values(BadPack{"DirectionTableDoesNotParse",
                              [](const FixtureCopy& fx) {
                                  // The text stops in the middle of an object, so the file exists
                                  // but cannot be parsed.
                                  fx.writeText(kSCRIPTS + "DIRECTION_SEQ.json", "[{\"INDEX\": 100,");
                              },
                              "DIRECTION_SEQ.json"},
                      BadPack{"ChoiceTableMissing",
                              [](const FixtureCopy& fx) { fx.remove(kSCRIPTS + "SELECT.json"); },
                              "SELECT.json"},
                      BadPack{"EpisodeScriptMissing",
                              [](const FixtureCopy& fx) {
                                  Value d = fx.readJson(kSCRIPTS + "DIRECTION_SEQ.json");
                                  // The table itself stays valid; the message has to name the
                                  // script that the first entry points to.
                                  d[0]["DIRECTION_FILE"] = "EP_NOWHERE";
                                  fx.writeJson(kSCRIPTS + "DIRECTION_SEQ.json", d);
                              },
                              "EP_NOWHERE.json"}),
    [](const auto& info) { return std::string(info.param.m_Name); });

// The walk of one episode's rows: which run each option and branch leads to.
Value row(long long index, long long branch, long long group = 0, long long escape = 0) {
    // A group or escape of 0 leaves the field out altogether. row(3, 1, 0, 1) is row 3 in branch
    // 1, with no choice and with ESCAPE 1.
    Value r = {{"INDEX", index},
               {"SCRIPT", {{"SELECT_TYPE", branch}, {"ENGLISH", "line " + std::to_string(index)}}}};
    if (group)
        r["SELECT"] = {{"GROUP_CODE", group}};
    if (escape)
        r["ESCAPE"] = escape;
    return r;
}

// button is the INDEX of the row that labels the option's branch.
Value option(long long group, long long selectIndex, long long button) {
    return {{"GROUP_CODE", group}, {"SELECT_INDEX", selectIndex}, {"BUTTON_INDEX", button}};
}

struct WalkCase {
    const char* m_Name;
    Value m_Rows;
    Value m_Select;
    std::set<std::string> m_Edges;  // edges that must be there
};

class EpisodeWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(EpisodeWalk, LeadsWhereThePlayerGoes) {
    // The graph goes through writeDot and back, so a wrong edge may come from the walk or from the
    // writer.
    const ParsedDot dot = parseDot(writeDot(episodeGraph("EP_TEST", GetParam().m_Rows, GetParam().m_Select)));
    for (const std::string& edge : GetParam().m_Edges)
        EXPECT_TRUE(dot.m_Edges.count(edge)) << edge;
}

// A run is named after the first row played in it, and play starts after the label row. In the
// first case option 71 has its label at row 3, so it leads to run_4; from there rows 5 and 6 of
// the other branch are passed over and run_7 follows. In the second, option 81 has label row 4,
// and the row after it is already the common row 5. In the third, ESCAPE 1 leads to success and 2
// to failure.
INSTANTIATE_TEST_SUITE_P(
    Rows, EpisodeWalk,
    ::testing::Values(
        // 1-2 common, 2 opens group 7 with options at rows 3 and 5; each branch rejoins at row 7.
        WalkCase{
            "BranchesRejoinTheCommonRows",
            Value::array({row(1, 0), row(2, 0, 7), row(3, 1), row(4, 1), row(5, 2), row(6, 2), row(7, 0)}),
            Value::array({option(7, 71, 3), option(7, 72, 5)}),
            {"start->run_1", "run_1->choice_2", "choice_2->option_71", "choice_2->option_72",
             "option_71->run_4", "option_72->run_6", "run_4->run_7", "run_6->run_7", "run_7->end"}},
        // A choice offered inside branch 1 whose options lead out of it continues at the common row.
        WalkCase{"ChoiceInsideABranchLeadsToTheCommonRow",
                 Value::array({row(1, 0, 7), row(2, 1), row(3, 1, 8), row(4, 2), row(5, 0)}),
                 Value::array({option(7, 71, 2), option(8, 81, 4)}),
                 {"option_71->run_3", "run_3->choice_3", "option_81->run_5"}},
        // Escape rows end the episode with their result.
        WalkCase{"EscapeRowsEndWithTheirResult",
                 Value::array({row(1, 0, 7), row(2, 1), row(3, 1, 0, 1), row(4, 2), row(5, 2, 0, 2)}),
                 Value::array({option(7, 71, 2), option(7, 72, 4)}),
                 {"option_71->run_3", "run_3->success", "option_72->run_5", "run_5->failure"}}),
    [](const auto& info) { return std::string(info.param.m_Name); });

}  // namespace
