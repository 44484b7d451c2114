#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/environment/game_environment.h"
#include "game/shop/ad_manager.h"
#include "game/stage/options/ui_story_option.h"
#include "game/story/vn_story_logo.h"
#include "game/tables/text_manager.h"
#include "sdk/ads/ad_network.h"
#include "tests/game/story/director/director_fixture.h"

namespace {

// The three requests that frame an episode: starting it, clearing it for the first time, and
// jumping on from one already cleared.
constexpr int kSTART = NetworkManager::kAPI_TYPE_STORY_START_V2;
constexpr int kCLEAR = NetworkManager::kAPI_TYPE_STORY_CLEAR_V2;
constexpr int kJUMP = NetworkManager::kAPI_TYPE_STORY_SKIP;

// The ending screen stand-in: records what the director tells it.
class TestEndingIllust : public SLayer, public VNEndingIllust {
    ENGINE_COMPONENT(TestEndingIllust, SLayer)
public:
    // Static, because the template creates the component and the test reads the values without
    // having to find it. They keep their values until the next UpdateUI.
    static inline int s_Character = 0;
    static inline std::string s_File;
    void UpdateUI(int character, const std::string& file) override {
        s_Character = character;
        s_File = file;
    }
    void DisposeObject() override { SLayer::DisposeObject(); }
};

// An ad network that is ready at once and closes every interstitial on its next frame.
class CountingAdNetwork : public sdk::AdNetwork {
public:
    // Counts requests to show an ad, not ads that were closed.
    int m_Interstitials = 0;
    void setSdkKey(std::string) override {}
    void initialize() override {}
    bool isInitialized() const override { return true; }
    void setListener(sdk::AdListener listener) override { m_Listener = std::move(listener); }
    void createBanner(const std::string&) override {}
    void setBannerBackgroundColor(std::uint32_t) override {}
    void showBanner(const std::string&) override {}
    void hideBanner(const std::string&) override {}
    bool isInterstitialReady(const std::string&) const override { return true; }
    void loadInterstitial(const std::string&) override {}
    // Only notes the placement. The closing event comes from update, so the caller is never called
    // back from inside its own call.
    void showInterstitial(const std::string& placement) override {
        ++m_Interstitials;
        m_Pending = placement;
    }
    bool isRewardedReady(const std::string&) const override { return false; }
    void loadRewarded(const std::string&) override {}
    void showRewarded(const std::string&) override {}
    void setHasUserConsent(bool) override {}
    void setDoNotSell(bool) override {}
    void update() override {
        // Without a listener the placement stays pending and is reported once one is set.
        if (m_Pending.empty() || !m_Listener)
            return;
        sdk::AdEvent event{sdk::AdEventType::Hidden, sdk::AdKind::Interstitial, m_Pending, {}};
        // Cleared before the listener runs, so that an interstitial requested from inside the
        // listener is kept for the next update. The event was built beforehand and still names the
        // old placement.
        m_Pending.clear();
        m_Listener(event);
    }
    sdk::AdListener m_Listener;
    std::string m_Pending;
};

// The ad manager is given a pointer to network, so it is disposed in TearDown, while this member
// is still alive.
struct StoryManagerTest : DirectorFixture {
    CountingAdNetwork network;
    void TearDown() override {
        // Tests without ads may have no manager, so its existence is asked first.
        if (AdManager::HasInstance())
            AdManager::Instance()->DisposeObject();
        DirectorFixture::TearDown();
    }
};

// Scene 0 leads to entry 100. The index is set as soon as the request goes out, but the callback
// and the logo wait for the answer, and play waits for the logo.
TEST_F(StoryManagerTest, SceneZeroEntersThePrologueAfterTheStartRequest) {
    Start({.scene = 0});
    int entered = 0;
    director->EnterStory([&] { ++entered; });
    ASSERT_EQ(Calls(), 1u);
    EXPECT_EQ(ApiType(0), kSTART);
    EXPECT_EQ(Argument(0)["INDEX"].get<int>(), 100);
    EXPECT_EQ(director->CurrentDirectionIndex(), 100);
    EXPECT_FALSE(director->IsPlay()) << "nothing plays before the answer";
    Answer(0, "{}");
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(gm().IsTop<UIStoryLogo>()) << "the prologue opens with its logo";
    EXPECT_FALSE(director->IsPlay()) << "the story waits for the logo";
    PlayThroughLogo();
    EXPECT_TRUE(director->IsPlay());
    EXPECT_EQ(director->GetCurrentIndex(), 1);
    EXPECT_FALSE(director->IsReplay());
}

// The director pushes the options bar and the logo by the paths the game's own registration uses.
TEST_F(StoryManagerTest, AnEpisodeOpensWithTheLogoOverTheOptionsBarAndPlaysWhenTheLogoLeaves) {
    Start({.scene = 1});
    // The logo takes its title from the bundle texts, so they must be loaded before the story is
    // entered.
    TextManager::Instance()->LoadBundleTextFile(ReadContentFile("STRING_SERVER.json"));
    // Opened before EnterStory so that a path without a registered template would show up in the
    // log.
    engine::LogCapture log;
    director->EnterStory(101, nullptr);
    UIStoryOption* options = gm().GetObject<UIStoryOption>();
    UIStoryLogo* logo = gm().GetObject<UIStoryLogo>();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(gm().IsTop<UIStoryLogo>());
    EXPECT_FALSE(director->IsPlay());
    const std::string title = TextManager::Instance()->GetBundleText(101);
    ASSERT_FALSE(title.empty());
    // The logo has a name label per design, and DesignOf turns the episode's type into the
    // position of the right one.
    EXPECT_EQ(logo->m_LabelEpisodeName[UIStoryLogo::DesignOf(DirectionData::kTYPE::Main)]->text(), title)
        << "the name is the bundle text of the entry's INDEX";
    EXPECT_EQ(logo->m_ArraySpriteFont[0]->spriteName(), "imagefont_0");
    EXPECT_EQ(logo->m_ArraySpriteFont[1]->spriteName(), "imagefont_1");

    PlayThroughLogo();
    EXPECT_FALSE(gm().HasKey<UIStoryLogo>());
    EXPECT_TRUE(gm().IsTop<UIStoryOption>()) << "the stage takes taps again under the options bar";
    EXPECT_TRUE(director->IsPlay());
    EXPECT_EQ(director->GetCurrentIndex(), 1);
    EXPECT_FALSE(log.contains("Unknown template"));

    // Giving up is the short way out here, as it needs no server answer before the fade.
    director->FinishEpisode(VNStoryData::kESCAPE::None, true);
    StepThroughFade();
    EXPECT_FALSE(gm().HasKey<UIStoryOption>()) << "the bar leaves with the episode";
}

// An error reply must neither call the entered callback nor start play.
TEST_F(StoryManagerTest, AFailedStartLeavesThePlayerWhereTheyWere) {
    Start({.scene = 1});
    int entered = 0;
    director->EnterStory([&] { ++entered; });
    Answer(0, R"({"ERROR": {"CODE": 5000, "INDEX": 0}})");
    EXPECT_EQ(entered, 0);
    EXPECT_FALSE(director->IsPlay());
}

// Option 10112 is chosen twice but appears once, at the place of its first choice, and DT comes
// last. Sorted keys would put 10111 first, so the expected list also proves that the order of
// choosing survives.
TEST_F(StoryManagerTest, ClearRequestCarriesTheChosenOptionsInOrder) {
    Start({.scene = 1});
    EnterEpisode(101);
    ASSERT_TRUE(director->IsPlay());
    ASSERT_TRUE(GameEnvironmentHooks::Get().m_CurrentDirectionIndex);
    EXPECT_EQ(GameEnvironmentHooks::Get().m_CurrentDirectionIndex(), 101) << "the record's question is wired";
    for (int option : {10112, 10111, 10112})
        director->AddSelectIndex(option);
    director->FinishEpisode(VNStoryData::kESCAPE::None, false);
    ASSERT_EQ(Calls(), 1u);
    EXPECT_EQ(ApiType(0), kCLEAR);
    std::vector<std::string> keys;
    // Held in a named value so that the object outlives the loop. A range taken from a temporary
    // could refer to something already destroyed.
    const engine::json::Value clear = Argument(0);
    for (const auto& [key, value] : clear["SELECT"].items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"10112", "10111", "DT"}));
    Answer(0, R"({"OBTAIN_ITEM": {"200": {"ITEM_CODE": 200, "QTY": 3}}})");
    // The OBTAIN_ITEM part of the reply becomes the clear rewards, which are there before the fade
    // has ended.
    ASSERT_TRUE(director->ClearRewards.has_value());
    StepThroughFade();
    EXPECT_EQ(director->GetCurrentDirectionData(), nullptr);
    EXPECT_TRUE(director->GetSelectIndexs().empty());
    EXPECT_FALSE(director->IsPlay());
}

// On an error the episode stays current and still plays, so the clear can be sent again without
// entering it anew.
TEST_F(StoryManagerTest, AFailedClearKeepsTheStoryOnItsLastRow) {
    Start({.scene = 1});
    EnterEpisode(101);
    director->FinishEpisode(VNStoryData::kESCAPE::None, false);
    Answer(0, R"({"ERROR": {"CODE": 5000, "INDEX": 0}})");
    StepThroughFade();
    EXPECT_EQ(director->CurrentDirectionIndex(), 101);
    EXPECT_TRUE(director->IsPlay());
    director->FinishEpisode(VNStoryData::kESCAPE::None, false);
    EXPECT_EQ(Calls(), 2u) << "the next tap sends the clear again";
}

// Episode 101 is in the clears, so finishing it sends the jump with the next scene number, 2,
// instead of a clear.
TEST_F(StoryManagerTest, AReplayedClearedEpisodeJumpsGrantsNothingAndReturns) {
    Start({.scene = 1, .clears = {{101, 0}}});
    // Rewards are planted first, so the later check shows that finishing removes old ones and does
    // not merely add none.
    director->ClearRewards = std::deque<ItemQtyData>{ItemQtyData{}};
    EnterEpisode(101);
    EXPECT_TRUE(director->IsDoNotSaveStory());
    director->FinishEpisode(VNStoryData::kESCAPE::None, false);
    ASSERT_EQ(Calls(), 1u);
    EXPECT_EQ(ApiType(0), kJUMP);
    EXPECT_EQ(Argument(0)["NEXT_SCENE_NUMBER"].get<int>(), 2);
    EXPECT_FALSE(director->ClearRewards.has_value());
    Answer(0, "{}");
    StepThroughFade();
    EXPECT_EQ(director->GetCurrentDirectionData(), nullptr);
    EXPECT_FALSE(director->IsPlay());
}

// The second argument of FinishEpisode means giving up. Even on an episode not yet cleared, no
// request is sent and the option recorded above is dropped.
TEST_F(StoryManagerTest, GivingUpSendsNothing) {
    Start({.scene = 1});
    EnterEpisode(101);
    director->AddSelectIndex(10111);
    director->FinishEpisode(VNStoryData::kESCAPE::None, true);
    StepThroughFade();
    EXPECT_EQ(Calls(), 0u);
    EXPECT_FALSE(director->ClearRewards.has_value());
    EXPECT_FALSE(director->IsPlay());
    EXPECT_TRUE(director->GetSelectIndexs().empty());
}

TEST_F(StoryManagerTest, AnEndingShowsTheEndingScreenAndEmptiesTheName) {
    engine::Resources::registerTemplate(Constants::kPATH_UI_ENDING_ILLUST, [](engine::GameObject* parent) {
        engine::GameObject* root = engine::GameObject::create("UIEndingIllust", parent);
        root->addComponent<TestEndingIllust>();
        return root;
    });
    Start({.scene = 7});
    EnterEpisode(120);
    director->FinishEpisode(VNStoryData::kESCAPE::None, false);
    ASSERT_EQ(ApiType(0), kCLEAR);
    Answer(0, "{}");
    StepThroughFade();
    EXPECT_TRUE(gm().HasKey<TestEndingIllust>());
    EXPECT_EQ(TestEndingIllust::s_Character, 1);
    EXPECT_EQ(TestEndingIllust::s_File, "EP_ENDING_NORMAL");
    // The ending also empties the player's name in the local data.
    EXPECT_EQ(DataManager::Instance().GetUserData()->NAME, "");
}

// What counts is the record before the episode is finished. A first clear of 101 shows no ad,
// while finishing it with the clear already recorded shows one.
TEST_F(StoryManagerTest, InterstitialOnlyAfterTheValueEpisodeIsCleared) {
    struct Case {
        UserFacts facts;
        int interstitials;
    };
    // VALUE 30017 names episode 101 in the demo tables.
    const Case cases[] = {{{.scene = 1}, 0}, {{.scene = 1, .clears = {{101, 0}}}, 1}};
    bool started = false;
    for (const Case& c : cases) {
        if (!started) {
            Start(c.facts);
            // The ad manager is set up once and keeps its network for both cases. The counter
            // therefore adds up over them, from 0 to 1.
            AdManager::Instance()->Initialization(&network, {"", "interstitial", ""}, "key");
            started = true;
        } else {
            // Replaces the player's record on the running game, which brings in the clear of 101.
            SetUser(DataManager::Instance(), c.facts);
        }
        // Calls add up over the cases, so the count taken here is also the number of the next
        // request.
        const size_t before = Calls();
        EnterEpisode(101);
        director->FinishEpisode(VNStoryData::kESCAPE::None, false);
        ASSERT_EQ(Calls(), before + 1);
        Answer(before, "{}");
        StepThroughFade();
        EXPECT_EQ(network.m_Interstitials, c.interstitials);
        EXPECT_EQ(director->GetCurrentDirectionData(), nullptr);
    }
}

// An empty script and a missing one must end alike: no play, no current episode, a popup and a log
// line.
TEST_F(StoryManagerTest, AMissingOrEmptyEpisodeReturnsWithThePopup) {
    files["Scripts/Story/EP_MAIN_01.json"] = "[]";
    files.erase("Scripts/Story/EP_ENDING_NORMAL.json");
    Start({.scene = 1});
    for (int index : {101, 120}) {
        // A fresh capture per episode, so the message of the first cannot pass for that of the
        // second.
        engine::LogCapture log;
        EnterEpisode(index);
        EXPECT_FALSE(director->IsPlay());
        EXPECT_EQ(director->GetCurrentDirectionData(), nullptr);
        EXPECT_NE(engine::GameObject::findFirst<UIPopUp>(), nullptr);
        EXPECT_TRUE(log.contains("No rows in the episode"));
    }
}

// The server accepts the replay and the failure comes only afterwards, when the script turns out
// to hold no rows. The callback must not run, and the replay flag must be taken back.
TEST_F(StoryManagerTest, AReplayWhoseScriptDoesNotLoadLeavesNoReplayBehind) {
    files["Scripts/Story/EP_MAIN_01.json"] = "[]";
    Start({.scene = 2, .clears = {{101, 1}}});
    engine::LogCapture log;
    bool started = false;
    const size_t before = Calls();
    director->EnterReplay(101, [&] { started = true; });
    ASSERT_EQ(Calls(), before + 1);
    Answer(before, "{}");
    EXPECT_FALSE(started) << "the viewer stays where it was";
    EXPECT_FALSE(director->IsReplay()) << "the next episode entered must not be taken for a replay";
    EXPECT_EQ(director->GetCurrentDirectionData(), nullptr);
    EXPECT_NE(engine::GameObject::findFirst<UIPopUp>(), nullptr);
}

// The table holds only episode 101. The lookup for scene 0 finds no entry and sends no request,
// and the other three entrances report false.
TEST_F(StoryManagerTest, ATableWithoutPrologueEntersNothing) {
    files["Scripts/DIRECTION_SEQ.json"] =
        R"([{"INDEX": 101, "TYPE": 1, "DIRECTION_FILE": "EP_MAIN_01", "SCENE_NUMBER": {"CURRENT": 1, "NEXT": 2}}])";
    Start({.scene = 0});
    director->EnterStory([] {});
    EXPECT_EQ(Calls(), 0u);
    EXPECT_FALSE(director->EnterLocalStory());
    EXPECT_FALSE(director->EnterReplayHiddenEnding(nullptr));
    EXPECT_FALSE(director->EnterGiftStory(nullptr));
}

// Two seconds are 120 frames. The second call comes at frame 60, and the fade still runs 119
// frames later, at frame 179, which the first fade alone would not have reached. Three more frames
// pass the new end.
TEST_F(StoryManagerTest, MusicFadeOutLastsTwoSecondsAndRestartsOnANewFade) {
    Start({.scene = 1});
    director->PlayBGM({"1", "", ""});
    EXPECT_TRUE(director->IsMusicFading());
    game->step(60);
    director->PlayBGM({"1", "", ""});  // a running fade is finished and a new one begins
    EXPECT_TRUE(director->IsMusicFading());
    game->step(119);
    EXPECT_TRUE(director->IsMusicFading());
    game->step(3);
    EXPECT_FALSE(director->IsMusicFading());
}

// More than one entry shows that the skip logs the rows it passes over, not just a single line.
TEST_F(StoryManagerTest, SkippedLinesReachTheLog) {
    Start({.scene = 1});
    EnterEpisode(101);
    director->Skip();
    EXPECT_GT(UILog::Entries().size(), 1u);
}

}  // namespace
