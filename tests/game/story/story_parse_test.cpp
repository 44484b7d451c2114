#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/story/vn_story_parse.h"
#include "game/story/vn_story_path.h"

namespace {

TEST(StoryParseTest, RowsKeepFileOrderAndTakeTheirSingleCharacterAndIllustration) {
    auto rows = VNStoryParse::ParseStoryText(R"([
      {"INDEX": 2, "CHARACTER": {"CODE": 3, "FACE": 17, "MOUTH": true}, "ILLUST": {"IMAGE_NAME": "cut_a", "TYPE": 2}},
      {},
      {"INDEX": 1, "SOUND": {"BGM": "1"}, "BG": {"IMAGE_NAME": "bg_a", "EFFECT": 14, "DURATION": -1},
       "SCRIPT": {"KOREAN": "가", "SELECT_TYPE": 2, "TYPE": 2}, "ESCAPE": 2, "UNKNOWN": 5}
    ])");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    const VNStoryData& first = (*rows)[0];
    EXPECT_EQ(first.INDEX, 2);
    ASSERT_EQ(first.CHARACTER.size(), 1u);
    EXPECT_EQ(first.CHARACTER[0].CODE, 3);
    EXPECT_EQ(first.CHARACTER[0].FACE, 17);
    EXPECT_TRUE(first.CHARACTER[0].MOUTH);
    ASSERT_EQ(first.ILLUST.size(), 1u);
    EXPECT_EQ(first.ILLUST[0].TYPE, VNIllustData::kTYPE::Video);

    const VNStoryData& empty = (*rows)[1];
    EXPECT_EQ(empty.INDEX, 0);
    EXPECT_TRUE(empty.CHARACTER.empty());
    EXPECT_TRUE(empty.ILLUST.empty());
    EXPECT_TRUE(empty.SOUND.BGM.empty());
    EXPECT_TRUE(empty.REWARD.IsEmpty());

    const VNStoryData& last = (*rows)[2];
    EXPECT_EQ(last.SOUND.BGM, "1");
    EXPECT_EQ(last.BG.EFFECT, VNBackgroundData::kEFFECT::VerticalRotate);
    EXPECT_EQ(last.BG.DURATION, -1.0f);
    EXPECT_EQ(last.SCRIPT.SELECT_TYPE, 2);
    EXPECT_EQ(last.SCRIPT.TYPE, VNScriptData::kTYPE::NoneTalkBox);
    EXPECT_EQ(last.ESCAPE, VNStoryData::kESCAPE::Failure);
}

TEST(StoryParseTest, BadScriptsGiveNoListOrKeepDefaultsWithALogLine) {
    struct Case {
        const char* m_Text;
        bool m_HasList;
        size_t m_Rows;
        const char* m_Log;
    };
    const Case cases[] = {
        {"", false, 0, nullptr},
        {"   \n", false, 0, nullptr},
        {"this is not json", false, 0, "script"},
        {R"({"INDEX": 1})", false, 0, "must be a JSON array"},
        {R"([1, "two", {"INDEX": 3}])", true, 1, "is not an object"},
        {R"([{"INDEX": "x", "CHARACTER": [1, 2], "BG": 7}])", true, 1, "CHARACTER that is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Text);
        engine::LogCapture log;
        auto rows = VNStoryParse::ParseStoryText(c.m_Text);
        EXPECT_EQ(rows.has_value(), c.m_HasList);
        if (rows) {
            EXPECT_EQ(rows->size(), c.m_Rows);
        }
        if (c.m_Log) {
            EXPECT_TRUE(log.contains(c.m_Log));
        }
    }
    auto rows = VNStoryParse::ParseStoryText(R"([{"INDEX": "x", "CHARACTER": [1, 2], "BG": 7}])");
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0].INDEX, 0) << "a wrong-typed value keeps the default";
    EXPECT_TRUE((*rows)[0].CHARACTER.empty());
}

TEST(StoryParseTest, ChoiceTableReadsOptionsAndIgnoresWrongTypes) {
    auto table = VNStoryParse::ParseSelectText(R"([
      {"GROUP_CODE": 1001, "GROUP_CODE_DEV": 1001, "SELECT_INDEX": 10011, "BUTTON_INDEX": 32, "OR": [],
       "PAY": {"NEED_INDEX": 200, "NEED_QTY": 3}, "REWARD": [{"TYPE": 1, "ITEM_CODE": 2, "QTY": 5}]}])");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].SELECT_INDEX, 10011);
    EXPECT_EQ(table[0].PAY.NEED_INDEX, 200);
    ASSERT_EQ(table[0].REWARD.size(), 1u);
    EXPECT_EQ(table[0].REWARD[0].QTY, 5);
    EXPECT_TRUE(VNStoryParse::ParseSelectText("").empty());
    EXPECT_TRUE(VNStoryParse::ParseSelectText("{broken").empty());
}

TEST(StoryParseTest, ReviewBuildsReadTheirOwnCopies) {
    EXPECT_EQ(VNStoryPath::GetStoryPath("Scripts/Story", "EP_MAIN_01", false), "Scripts/Story/EP_MAIN_01");
    EXPECT_EQ(VNStoryPath::GetStoryPath("Scripts/Story", "EP_MAIN_01", true),
              "Scripts/Story/Review/EP_MAIN_01");
    EXPECT_EQ(VNStoryPath::GetEpisodePath("EP_MAIN_01", true, true), "Scripts/Story/MAIN_EPISODE_REVIEW");
    EXPECT_EQ(VNStoryPath::GetEpisodePath("EP_MAIN_01", false, true), "Scripts/Story/EP_MAIN_01");
    EXPECT_EQ(VNStoryPath::GetSelectPath(true), "Scripts/Review/SELECT");
    EXPECT_TRUE(VNStoryPath::IsReview(8));
    EXPECT_FALSE(VNStoryPath::IsReview(7));
}

TEST(StoryParseTest, EveryDemoEpisodeParses) {
    const std::string root = std::string(STORY_TEST_SOURCE_DIR) + "/content/bundles/scripts/";
    VNStoryParse::SetBundleTextReader(
        [&](std::string_view, std::string_view path) -> std::optional<std::string> {
            FILE* f = std::fopen((root + std::string(path) + ".json").c_str(), "rb");
            if (!f)
                return std::nullopt;
            std::string text;
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                text.append(buffer, n);
            std::fclose(f);
            return text;
        });
    auto rows = VNStoryParse::ParseToBundleJson("Scripts/Story/EP_MAIN_01");
    ASSERT_TRUE(rows);
    EXPECT_GT(rows->size(), 10u);
    EXPECT_EQ((*rows)[0].BG.IMAGE_NAME, "bg_harbor_pano");
    EXPECT_FALSE(VNStoryParse::LoadSelectData("Scripts/SELECT").empty());
    engine::LogCapture log;
    EXPECT_FALSE(VNStoryParse::ParseToBundleJson("Scripts/Story/NO_SUCH_EPISODE"));
    EXPECT_TRUE(log.contains("No script at Scripts/Story/NO_SUCH_EPISODE"));
    VNStoryParse::SetBundleTextReader(nullptr);
}

}  // namespace
