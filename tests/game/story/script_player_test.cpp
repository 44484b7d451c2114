#include <functional>
#include <string>
#include <vector>

#include "engine/ui/panel.h"
#include "engine/ui/texture_widget.h"
#include "game/stage/background/ui_base_background.h"
#include "game/stage/character/ui_base_character.h"
#include "game/stage/script/ui_script.h"
#include "game/story/player/vn_script_manager.h"
#include "game/story/vn_story_parse.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

// The choice layer stand-in: shows the options it is given.
class FakeSelect : public UIBaseSelect {
    ENGINE_COMPONENT(FakeSelect, UIBaseSelect)
public:
    std::vector<int> m_Shown;  // SELECT_INDEX of the options on screen
    void UpdateUI(const std::vector<VNSelectData>& list, float timeLimit) override {
        m_Shown.clear();
        for (const VNSelectData& entry : list)
            m_Shown.push_back(entry.SELECT_INDEX);
        Show();
    }
    void FinishDirection() override {}
    void DisposeObject() override {}
};

// A concrete player that records music, effects and the end of the episode, and logs merged rows the way the
// game's director does.
class TestPlayer : public VNScriptManager<TestPlayer> {
    ENGINE_COMPONENT(TestPlayer, VNScriptManager<TestPlayer>)
public:
    std::vector<std::string> m_Events;
    void UpdateApplicationFocus(bool) override {}
    void FinishEpisode(VNStoryData::kESCAPE escape, bool giveUp) override {
        m_Events.push_back(std::string("end:") + std::string(engine::enumName(escape)) +
                           (giveUp ? ":giveup" : ""));
    }
    void PlayBGM(const VNSoundData& data) override {
        if (!data.BGM.empty())
            m_Events.push_back("bgm:" + data.BGM);
    }
    void PlayEffect(const VNSoundData& data) override {
        if (!data.SFX.empty())
            m_Events.push_back("sfx:" + data.SFX);
    }
    void UpdateToNext() override {}
    std::string GetText(const VNScriptData& data) override { return data.KOREAN; }
    bool OnSkipRow(const VNStoryData& row) override {
        UILog::AddLog(row.INDEX, row.SCRIPT);
        return true;
    }
};

using kSTATE = TestPlayer::kSTATE;

const char* kSELECT_TABLE = R"([
  {"GROUP_CODE": 10, "SELECT_INDEX": 101, "BUTTON_INDEX": 2},
  {"GROUP_CODE": 10, "SELECT_INDEX": 102, "BUTTON_INDEX": 4},
  {"GROUP_CODE": 20, "SELECT_INDEX": 201, "BUTTON_INDEX": 4},
  {"GROUP_CODE": 99, "SELECT_INDEX": 991, "BUTTON_INDEX": 1}
])";

// Row 1 offers a choice of group 10: option 101 is rows 2-3 (branch 1), option 102 rows 4-5 (branch 2); row 6
// is common again.
const char* kBRANCH_SCRIPT = R"([
  {"INDEX": 1, "SELECT": {"GROUP_CODE": 10}},
  {"INDEX": 2, "SCRIPT": {"SELECT_TYPE": 1}},
  {"INDEX": 3, "SOUND": {"BGM": "A"}, "SCRIPT": {"SELECT_TYPE": 1}},
  {"INDEX": 4, "SCRIPT": {"SELECT_TYPE": 2}},
  {"INDEX": 5, "SOUND": {"BGM": "B"}, "SCRIPT": {"SELECT_TYPE": 2}},
  {"INDEX": 6},
  {"INDEX": 7}
])";

// Row 3 (inside branch 1) offers group 20, whose option leads to branch 3 (rows 4-5); branch 2 is rows 6-7.
const char* kNESTED_SCRIPT = R"([
  {"INDEX": 1, "SELECT": {"GROUP_CODE": 10}},
  {"INDEX": 2, "SCRIPT": {"SELECT_TYPE": 1}},
  {"INDEX": 3, "SCRIPT": {"SELECT_TYPE": 1}, "SELECT": {"GROUP_CODE": 20}},
  {"INDEX": 4, "SCRIPT": {"SELECT_TYPE": 3}},
  {"INDEX": 5, "SCRIPT": {"SELECT_TYPE": 3}},
  {"INDEX": 6, "SCRIPT": {"SELECT_TYPE": 2}},
  {"INDEX": 7, "SCRIPT": {"SELECT_TYPE": 2}},
  {"INDEX": 8}
])";

struct Action {
    enum Kind { Tap, Frames, Skip, Choose, AutoOn } m_Kind;
    int m_A = 0;
    int m_B = 0;
};
struct Expect {
    int m_Index;
    kSTATE m_State;
    bool m_Running = false;
};
struct Step {
    Action m_Action;
    Expect m_Expect;
};
struct Case {
    const char* m_Name;
    const char* m_Script;
    std::vector<Step> m_Steps;
    std::vector<std::string> m_Events;  // the whole event list at the end
};

struct ScriptPlayerTest : StageFixture {
    TestPlayer* player = nullptr;
    FakeSelect* select = nullptr;

    void SetUp() override {
        StageFixture::SetUp();
        engine::Resources::registerTemplate("Test/Select", [](engine::GameObject* parent) {
            engine::GameObject* o = engine::GameObject::create("FakeSelect", parent);
            o->addComponent<engine::ui::Panel>()->setDepth(60);
            o->addComponent<FakeSelect>();
            return o;
        });
        player = TestPlayer::Instance();
        player->OnBackgroundEvent<UIBackground>(StoryTemplates::kBACKGROUND);
        player->OnCharacterEvent<UICharacter>(StoryTemplates::kCHARACTER);
        player->OnScriptEvent<UIScript>(StoryTemplates::kSCRIPT);
        player->OnSelectEvent<FakeSelect>("Test/Select", VNStoryParse::ParseSelectText(kSELECT_TABLE));
        select = gm().GetObject<FakeSelect>();
    }

    void Load(const char* script) {
        auto rows = VNStoryParse::ParseStoryText(script);
        ASSERT_TRUE(rows);
        player->SetEpisodeData(*rows);
    }

    void Run(const Action& action) {
        switch (action.m_Kind) {
            case Action::Tap:
                Tap();
                break;
            case Action::Frames:
                game.step(action.m_A);
                break;
            case Action::Skip:
                player->Skip();
                break;
            case Action::Choose:
                player->MoveToSelect(action.m_A, action.m_B);
                break;
            case Action::AutoOn:
                player->Auto(kAUTO::Fast);
                break;
        }
    }

    void Check(const Expect& expect, const std::string& where) {
        EXPECT_EQ(player->GetCurrentIndex(), expect.m_Index) << where;
        EXPECT_EQ(player->State(), expect.m_State) << where;
        EXPECT_EQ(player->IsEnableDirection(), expect.m_Running) << where;
    }

    void Play(const Case& c) {
        Load(c.m_Script);
        player->Play(TestPlayer::kSCRIPT_TYPE::Script);
        game.step();
        int n = 0;
        for (const Step& step : c.m_Steps) {
            Run(step.m_Action);
            Check(step.m_Expect, std::string(c.m_Name) + " step " + std::to_string(++n));
        }
        EXPECT_EQ(player->m_Events, c.m_Events) << c.m_Name;
    }
};

TEST_F(ScriptPlayerTest, RowsAndStatesFollowTapsChoicesAndSkips) {
    using A = Action;
    const std::vector<Case> cases = {
        {"a tap finishes the endless effect, the next advances, the last ends the episode",
         R"([{"INDEX": 1, "BG": {"IMAGE_NAME": "bg_a", "EFFECT": 5, "DURATION": -1}}, {"INDEX": 2}])",
         {{{A::Frames, 30}, {1, kSTATE::Talk, true}},
          {{A::Tap}, {1, kSTATE::Talk, false}},
          {{A::Tap}, {2, kSTATE::Talk}},
          {{A::Tap}, {3, kSTATE::Talk}}},
         {"end:None"}},
        {"a tap during typing shows the line, the next advances",
         R"([{"INDEX": 1, "SCRIPT": {"KOREAN": "안녕하세요 여러분"}}, {"INDEX": 2}])",
         {{{A::Frames, 2}, {1, kSTATE::Talk, true}},
          {{A::Tap}, {1, kSTATE::Talk}},
          {{A::Tap}, {2, kSTATE::Talk}}},
         {}},
        {"option 1: its branch, then the other option's rows are stepped over",
         kBRANCH_SCRIPT,
         {{{A::Tap}, {1, kSTATE::Select}},
          {{A::Choose, 1, 3}, {3, kSTATE::SelectTalk}},
          {{A::Tap}, {6, kSTATE::Talk}},
          {{A::Tap}, {7, kSTATE::Talk}}},
         {"bgm:A"}},
        {"option 2 plays its own branch",
         kBRANCH_SCRIPT,
         {{{A::Choose, 1, 5}, {5, kSTATE::SelectTalk}}, {{A::Tap}, {6, kSTATE::Talk}}},
         {"bgm:B"}},
        {"a choice inside a branch whose option leads out of it goes on at the next common row",
         kNESTED_SCRIPT,
         {{{A::Choose, 1, 3}, {3, kSTATE::Select}}, {{A::Choose, 3, 5}, {8, kSTATE::Talk}}},
         {}},
        {"an ESCAPE row is shown, the next tap ends the episode with its value",
         R"([{"INDEX": 1}, {"INDEX": 2, "ESCAPE": 1}, {"INDEX": 3}])",
         {{{A::Tap}, {2, kSTATE::Talk}}, {{A::Tap}, {2, kSTATE::Talk}}},
         {"end:Success"}},
        {"a gap ends the episode at the gap",
         R"([{"INDEX": 1}, {"INDEX": 2}, {"INDEX": 4}])",
         {{{A::Tap}, {2, kSTATE::Talk}}, {{A::Tap}, {3, kSTATE::Talk}}},
         {"end:None"}},
        {"skip stops on the choice across music changes, and does nothing while it is open",
         R"([{"INDEX": 1, "SOUND": {"BGM": "START"}},
             {"INDEX": 2, "SOUND": {"BGM": "PEACE", "SFX": "WIND"}, "BG": {"IMAGE_NAME": "bg_one"}},
             {"INDEX": 3, "SOUND": {"BGM": "1"}},
             {"INDEX": 4, "BG": {"IMAGE_NAME": "bg_two", "EFFECT": 2}},
             {"INDEX": 5, "SELECT": {"GROUP_CODE": 99}},
             {"INDEX": 6}])",
         {{{A::Skip}, {5, kSTATE::Select, true}}, {{A::Skip}, {5, kSTATE::Select, true}}},
         {"bgm:START", "sfx:WIND", "bgm:1"}},
        {"skip in a branch merges its rows and stops at the last row",
         kBRANCH_SCRIPT,
         {{{A::Choose, 1, 2}, {2, kSTATE::SelectTalk}}, {{A::Skip}, {7, kSTATE::Talk}}},
         {"bgm:A"}},
        {"skip that runs into a gap stops on the row before it",
         R"([{"INDEX": 1}, {"INDEX": 2}, {"INDEX": 4}, {"INDEX": 5}])",
         {{{A::Skip}, {2, kSTATE::Talk}}, {{A::Tap}, {3, kSTATE::Talk}}},
         {"end:None"}},
        {"skip refuses an ESCAPE row",
         R"([{"INDEX": 1, "ESCAPE": 2}, {"INDEX": 2}])",
         {{{A::Skip}, {1, kSTATE::Talk}}, {{A::Tap}, {1, kSTATE::Talk}}},
         {"end:Failure"}},
        {"auto-play plays an endless effect for a second, moves on and stops at the end",
         R"([{"INDEX": 1}, {"INDEX": 2, "BG": {"IMAGE_NAME": "bg_a", "EFFECT": 5, "DURATION": -1}}])",
         {{{A::AutoOn}, {1, kSTATE::Talk}},
          {{A::Frames, 1}, {2, kSTATE::Talk, true}},
          {{A::Frames, 58}, {2, kSTATE::Talk, true}},
          {{A::Frames, 4}, {3, kSTATE::Talk}},
          {{A::Tap}, {4, kSTATE::Talk}}},
         {"end:None"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        while (player->IsEnableDirection())
            player->FinishDirection();
        player->DisposeState();
        player->m_Events.clear();
        Play(c);
    }
}

TEST_F(ScriptPlayerTest, AutoPlayWritesTheDefaultDurationIntoTheRowAndSwitchesItselfOff) {
    Load(R"([{"INDEX": 1, "BG": {"IMAGE_NAME": "bg_a", "EFFECT": 5, "DURATION": -1}}])");
    player->Auto(kAUTO::Fast);
    player->Play(TestPlayer::kSCRIPT_TYPE::Script);
    EXPECT_EQ(player->ListOfStoryData()[0].BG.DURATION, 1.0f);
    ASSERT_TRUE(game.stepUntil([&] { return player->Auto() == kAUTO::None; }, 200));
    EXPECT_TRUE(player->m_Events.empty()) << "the end of the episode waits for a tap";
}

TEST_F(ScriptPlayerTest, SkipShowsTheLatestBackgroundAndLogsTheRowsPassed) {
    Load(R"([{"INDEX": 1, "SCRIPT": {"KOREAN": "하나"}},
             {"INDEX": 2, "BG": {"IMAGE_NAME": "bg_one"}, "SCRIPT": {"KOREAN": "둘"}},
             {"INDEX": 3, "BG": {"IMAGE_NAME": "bg_two"}, "SCRIPT": {"KOREAN": "셋"}},
             {"INDEX": 4, "SCRIPT": {"KOREAN": "넷"}}])");
    player->Play(TestPlayer::kSCRIPT_TYPE::Script);
    player->Skip();
    auto* background = gm().GetObject<UIBackground>();
    ASSERT_TRUE(background->m_Texture->texture());
    EXPECT_EQ(background->m_Texture->texture()->name(), "bg_two");
    EXPECT_EQ(player->GetCurrentIndex(), 4);
    std::vector<int> logged;
    for (const auto& [index, line] : UILog::Entries())
        logged.push_back(index);
    EXPECT_EQ(logged, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(UILog::Entries().find(1));
    EXPECT_EQ(UILog::Entries().find(1)->KOREAN, "하나");
}

TEST_F(ScriptPlayerTest, ANewEpisodeReplacesTheRowsFoundByIndexAndTheFirstOfTwiceUsedIndexWins) {
    Load(R"([{"INDEX": 1, "SCRIPT": {"KOREAN": "old one"}}, {"INDEX": 2, "SCRIPT": {"KOREAN": "old two"}},
             {"INDEX": 3, "SCRIPT": {"KOREAN": "old three"}}, {"INDEX": 4, "SCRIPT": {"KOREAN": "old four"}}])");
    Load(R"([{"INDEX": 2, "SCRIPT": {"KOREAN": "two"}}, {"INDEX": 1, "SCRIPT": {"KOREAN": "one"}},
             {"INDEX": 2, "SCRIPT": {"KOREAN": "two again"}}])");
    UILog::Clear();
    player->Play(TestPlayer::kSCRIPT_TYPE::Script);
    player->Skip();
    EXPECT_EQ(player->GetCurrentIndex(), 2) << "the old episode's rows 3 and 4 are gone";
    ASSERT_TRUE(UILog::Entries().find(1));
    EXPECT_EQ(UILog::Entries().find(1)->KOREAN, "one");
    ASSERT_TRUE(UILog::Entries().find(2));
    EXPECT_EQ(UILog::Entries().find(2)->KOREAN, "two");
}

TEST_F(ScriptPlayerTest, PlayFollowingRebuildsTheStageAlongTheChosenOptions) {
    struct FollowCase {
        int m_Index;
        std::vector<int> m_Chosen;
        int m_ExpectIndex;
        kSTATE m_State;
        std::vector<std::string> m_Events;
    };
    const std::vector<FollowCase> cases = {
        {6, {102}, 6, kSTATE::Talk, {"bgm:B"}},
        {6, {101}, 6, kSTATE::Talk, {"bgm:A"}},
        {3, {101}, 3, kSTATE::SelectTalk, {"bgm:A"}},
        {1, {}, 1, kSTATE::Select, {}},
        {42, {101}, 0, kSTATE::None, {}},
    };
    Load(kBRANCH_SCRIPT);
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.m_Index);
        player->DisposeState();
        player->m_Events.clear();
        player->PlayFollowing(c.m_Index, &c.m_Chosen, TestPlayer::kSCRIPT_TYPE::Script);
        EXPECT_EQ(player->GetCurrentIndex(), c.m_ExpectIndex);
        EXPECT_EQ(player->State(), c.m_State);
        EXPECT_EQ(player->m_Events, c.m_Events);
    }
}

TEST_F(ScriptPlayerTest, ChoiceRowsOpenTheirOptionsOrWaitWithNone) {
    Load(kBRANCH_SCRIPT);
    player->Play(TestPlayer::kSCRIPT_TYPE::Script);
    EXPECT_EQ(select->m_Shown, (std::vector<int>{101, 102}));

    engine::LogCapture log;
    Load(R"([{"INDEX": 1, "SELECT": {"GROUP_CODE": 77}}, {"INDEX": 2}])");
    player->Play(TestPlayer::kSCRIPT_TYPE::Script);
    EXPECT_TRUE(select->m_Shown.empty());
    EXPECT_EQ(player->State(), kSTATE::Select);
    EXPECT_TRUE(log.contains("No options for the choice group 77"));
    Tap();
    EXPECT_EQ(player->GetCurrentIndex(), 1) << "the player waits in the choice";
}

TEST_F(ScriptPlayerTest, APressThatMovesSidewaysIsNoTap) {
    Load(R"([{"INDEX": 1}, {"INDEX": 2}, {"INDEX": 3}])");
    player->Play(TestPlayer::kSCRIPT_TYPE::Script);
    game.step();
    game.platform().input().drag({300, 600}, {310, 600}, 4);
    game.step(6);
    EXPECT_EQ(player->GetCurrentIndex(), 1);
    game.platform().input().drag({300, 600}, {309, 300}, 4);
    game.step(6);
    EXPECT_EQ(player->GetCurrentIndex(), 2) << "a vertical move of any length still taps";
}

TEST_F(ScriptPlayerTest, StaleCallbacksOfAnEarlierRowDoNotMoveTheStage) {
    // Row 1's background is still fading when a skip starts the last row; the fade's end must not run row 1's
    // remaining steps over the new row.
    Load(
        R"([{"INDEX": 1, "BG": {"IMAGE_NAME": "bg_a", "EFFECT": 2, "DURATION": 0.5}, "SCRIPT": {"KOREAN": "가"}},
             {"INDEX": 2, "SCRIPT": {"KOREAN": "나"}}])");
    player->Play(TestPlayer::kSCRIPT_TYPE::Script);
    player->Skip();
    game.step(60);
    auto* script = gm().GetObject<UIScript>();
    EXPECT_EQ(script->Data().KOREAN, "나");
}

TEST_F(ScriptPlayerTest, DisposeObjectPopsEveryLayer) {
    player->DisposeObject();
    EXPECT_FALSE(gm().HasKey<UIBackground>());
    EXPECT_FALSE(gm().HasKey<UIScript>());
    EXPECT_FALSE(gm().HasKey<FakeSelect>());
}

}  // namespace
