// The diary's replays through the real director on the demo content: a replayed ending leaves the round as it
// was and grants nothing however often it is played, and a replay whose script does not load leaves the
// viewer where it was, with no fade left behind.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/frame/popups/ui_fade.h"
#include "game/screens/diary/diary_links.h"
#include "game/screens/diary/diary_screens.h"
#include "game/screens/diary/ui_diary_illust.h"
#include "tests/game/story/director/director_fixture.h"

namespace {

constexpr int kSTART = NetworkManager::kAPI_TYPE_STORY_START_V2;
constexpr int kENDING_OF_CHAR_2 = 121;

struct DiaryReplayTest : DirectorFixture {
    void SetUp() override {
        DirectorFixture::SetUp();
        for (const char* table : {"CHARACTER"})
            files[std::string("Scripts/") + table + ".json"] = ReadContentFile(std::string(table) + ".json");
        files["Scripts/Story/EP_ENDING_C2.json"] = ReadContentFile("Story/EP_ENDING_C2.json");
    }
    void TearDown() override {
        DiaryLinks::Get().Reset();
        DirectorFixture::TearDown();
    }
    // What a replay must leave alone: the round's progress, favor, clears, the goods.
    struct Round {
        StoryData m_Story;
        std::vector<std::pair<int, int>> m_Goods;
        bool operator==(const Round&) const = default;
    };
    static Round Now() {
        Round round;
        const UserData* user = DataManager::Instance().GetUserData();
        round.m_Story = user->STORY;
        for (const ItemQtyData& item : user->ITEM)
            round.m_Goods.emplace_back(item.ITEM_CODE, item.QTY);
        return round;
    }
};

TEST_F(DiaryReplayTest, AnEndingReplayedTwiceLeavesTheRoundAsItWasAndGrantsNothing) {
    Start({.scene = 3,
           .round = 2,
           .favor = {{2, 20}},
           .clears = {{kENDING_OF_CHAR_2, 1}, {101, 2}},
           .items = {{200, 40}}});
    const Round before = Now();
    for (int time = 1; time <= 2; ++time) {
        const size_t calls = Calls();
        bool started = false;
        DiaryLinks::Get().m_EnterReplay(kENDING_OF_CHAR_2, [&] { started = true; });
        ASSERT_EQ(Calls(), calls + 1) << time;
        EXPECT_EQ(ApiType(calls), kSTART);
        Answer(calls, "{}");
        ASSERT_TRUE(started) << time;
        EXPECT_TRUE(director->IsReplay());
        director->FinishEpisode(VNStoryData::kESCAPE::None, false);
        StepThroughFade();
        EXPECT_EQ(Calls(), calls + 1) << "replay " << time << " sent a clear or a jump";
        EXPECT_FALSE(director->ClearRewards.has_value()) << time;
        EXPECT_FALSE(director->IsReplay()) << "the replay is over";
        EXPECT_FALSE(gm().HasKey<UIFade>());
        EXPECT_TRUE(Now() == before) << "replay " << time << " changed the round";
    }
}

TEST_F(DiaryReplayTest, AReplayWhoseScriptFailsLeavesTheViewerWithoutAFade) {
    files["Scripts/Story/EP_ENDING_C2.json"] = "[]";
    Start({.scene = 3, .round = 2, .clears = {{kENDING_OF_CHAR_2, 1}}});
    DiaryScreens::Install();
    engine::LogCapture
        log;  // the viewer finds no Illust bundle here: its picture is missing, with a log line
    gm().Push<UIDiaryIllust>([](UIDiaryIllust* viewer) { viewer->UpdateUI(2, 0); },
                             Constants::kPATH_UI_DIARY_ILLUST);
    UIDiaryIllust* viewer = gm().GetObject<UIDiaryIllust>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->HasPicture());
    EXPECT_TRUE(log.contains("illustration"));
    EXPECT_TRUE(viewer->m_RootOfReplay->activeSelf()) << "the screen works without its picture";
    const Round before = Now();
    const size_t calls = Calls();
    viewer->OnTouchReplay();
    ASSERT_EQ(Calls(), calls + 1);
    Answer(calls, "{}");
    game->step(60);
    EXPECT_TRUE(log.contains("No rows in the episode"));
    EXPECT_EQ(gm().GetObject<UIDiaryIllust>(), viewer) << "back at the viewer";
    EXPECT_TRUE(viewer->CacheGameObject().activeSelf());
    EXPECT_TRUE(viewer->m_RootOfGUI->activeSelf());
    EXPECT_FALSE(gm().HasKey<UIFade>()) << "no fade left over the viewer";
    EXPECT_FALSE(director->IsPlay());
    EXPECT_FALSE(director->IsReplay());
    EXPECT_NE(engine::GameObject::findFirst<UIPopUp>(), nullptr) << "the player is told";
    EXPECT_TRUE(Now() == before);
}

}  // namespace
