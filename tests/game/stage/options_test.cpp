// The story options bar, the episode logo and the log screen on the real templates, with the real popup,
// screen stack and sound manager.
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scene_renderer.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <array>
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/screens/common/common_templates.h"
#include "game/services/sound_manager.h"
#include "game/stage/hooks/story_stage_hooks.h"
#include "game/stage/options/ui_debug.h"
#include "game/stage/options/ui_story_logo.h"
#include "game/stage/options/ui_story_option.h"
#include "game/stage/script/ui_log_slot.h"
#include "game/story/vn_script_player.h"
#include "game/tables/constants.h"
#include "game/tables/localization_settings.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

// Stands in for the director: records what the options ask of it.
struct FakePlayer : VNScriptPlayer {
    // Tests also write this directly, to change the mode without the options bar taking part.
    kAUTO m_Auto = kAUTO::None;
    int m_Index = 0;
    int m_Skips = 0;
    int m_GiveUps = 0;
    int GetCurrentIndex() const override { return m_Index; }
    bool GetIsScriptDirection() const override { return false; }
    // Answers from the log's entries; an index that was never logged gives an empty text.
    std::string GetText(int index) override {
        const VNScriptData* data = UILog::Entries().find(index);
        return data ? data->KOREAN : std::string();
    }
    kAUTO GetAuto() const override { return m_Auto; }
    void SetAuto(kAUTO value) override { m_Auto = value; }
    void Skip() override { ++m_Skips; }
    void GiveUp() override { ++m_GiveUps; }
};

// The log capture is a member, so it records from before SetUp. The toolkit is built in SetUp once
// the stage exists and, being the last member, is destroyed first, before the game it was built
// on.
struct OptionsTest : StageFixture {
    engine::LogCapture capture;
    FakePlayer player;
    std::unique_ptr<engine::ui::UiSystem> ui;

    void SetUp() override {
        StageFixture::SetUp();
        RegisterCommonTemplates();
        // A single popup is pooled, which is why OpenPopup can take the first one it finds.
        PoolManager::Instance()->Create<UIPopUp>(Constants::kPATH_UI_POPUP, 1);
        // These two names are what Sounds() later reports for the popup and the buttons.
        PopupManager::Instance()->SetBtnSFX("CONFIRM", "CANCEL");
        auto* speaker = engine::GameObject::create("AudioSourceForEffect");
        speaker->setTag("AudioSourceForEffect");
        speaker->addComponent<engine::AudioSource>();
        SoundManager::Instance()->SetAudioSourceForEffectTag(kTAG::AudioSourceForEffect);
        SoundManager::Instance()->SetEffectRootPath("Sounds/SFX/");
        StoryStageHooks::Install();
        // Buttons are tapped through the toolkit: a UI root and its camera over the stage.
        engine::HeadlessGame::setScreenCentreResolver(engine::ui::screenCentreResolver());
        ui = std::make_unique<engine::ui::UiSystem>(game.app());
        uiRoot->addComponent<engine::ui::UiRoot>();
        engine::GameObject::create("UICamera", uiRoot)->addComponent<engine::ui::UiCamera>();
        // Starts every test as a user in round 0, for whom the skip button is hidden.
        SetRound(0);
    }
    void TearDown() override {
        // The resolver is set on the class, not on this game, so it must be taken back or it would
        // stay in place for tests without a UI root.
        engine::HeadlessGame::setScreenCentreResolver(nullptr);
        StoryStageHooks::Uninstall();
        SoundManager::Instance()->DisposeObject();
        DataManager::Instance().ClearUserData();
        VNTools::Initialization();
        StageFixture::TearDown();
    }
    // Replaces the whole user record, so the name is set again together with the round.
    static void SetRound(int round) {
        DataManager::Instance().SetUserData(
            nlohmann::ordered_json{{"NAME", "하늘"}, {"STORY", {{"ROUND", round}}}},
            SettingData::kLOGIN_TYPE::Guest);
    }
    // Interface effects asked for, in order (the package has no clips, so each first request logs its miss;
    // a clip's later requests are remembered misses and log nothing).
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        // rfind with position 0 tests for a prefix. A line "Not exist sound : Sounds/SFX/CANCEL"
        // yields "CANCEL", and other log lines are passed over.
        const std::string miss = "Not exist sound : Sounds/SFX/";
        for (const auto& line : capture.lines())
            if (line.m_Text.rfind(miss, 0) == 0)
                names.push_back(line.m_Text.substr(miss.size()));
        return names;
    }
    // Steps one frame after the push so that the bar is in place before a test taps it.
    UIStoryOption* PushOptions() {
        gm().Push<UIStoryOption>(StoryTemplates::kSTORY_OPTION);
        game.step();
        return gm().GetObject<UIStoryOption>();
    }
    // The one pooled popup while it is open.
    static UIPopUp* OpenPopup() { return engine::GameObject::findFirst<UIPopUp>(); }
};

TEST_F(OptionsTest, LeaveAndSkipButtonsFollowTheContentSourceAndThePlayThrough) {
    struct Case {
        VNTools::kRESOURCE_PATH m_Source;
        int m_Round;
        bool m_Leave;
        bool m_Skip;
    };
    // Leaving is offered for bundle content only. Skipping also needs a round of at least 1, and
    // round 2 in the local prologue shows that the round alone is not enough.
    const Case cases[] = {
        {VNTools::kRESOURCE_PATH::AseetBundle, 0, true, false},
        {VNTools::kRESOURCE_PATH::AseetBundle, 1, true, true},
        {VNTools::kRESOURCE_PATH::ResourcesFolder, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Round);
        VNTools::ResourcePath = c.m_Source;
        SetRound(c.m_Round);
        UIStoryOption* options = PushOptions();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->m_RootOfEscapeButton->activeSelf(), c.m_Leave);
        EXPECT_EQ(options->m_RootOfSkipButton->activeSelf(), c.m_Skip);
        // The bar is removed so that the next case pushes a new one, which sets its buttons from
        // the new source and round.
        gm().Pop<UIStoryOption>();
        game.step();
    }
}

TEST_F(OptionsTest, AutoTogglesBetweenFastAndNoneWithTheMarkAndSkipAsksThePlayer) {
    // Round 1 makes the skip button visible, which the tap on it further down needs.
    SetRound(1);
    UIStoryOption* options = PushOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->m_RootOfAutoMark->activeSelf());
    ASSERT_TRUE(game.tapObject("UIStoryOption/Auto"));
    EXPECT_EQ(player.m_Auto, kAUTO::Fast);
    EXPECT_TRUE(options->m_RootOfAutoMark->activeSelf());
    ASSERT_TRUE(game.tapObject("UIStoryOption/Auto"));
    EXPECT_EQ(player.m_Auto, kAUTO::None);
    EXPECT_FALSE(options->m_RootOfAutoMark->activeSelf());

    // The director turns auto off at an episode's end and asks the bar to follow.
    player.m_Auto = kAUTO::Fast2x;
    // The mode was changed behind the bar's back, so the mark follows only through this message.
    // It counts Fast2x as auto too, though tapping the button only switches between Fast and None.
    gm().Notify<UIStoryOption>(UIStoryOption::kNOTIFY::RefreshAuto);
    EXPECT_TRUE(options->m_RootOfAutoMark->activeSelf());

    ASSERT_TRUE(game.tapObject("UIStoryOption/Skip"));
    EXPECT_EQ(player.m_Skips, 1);
    // A single entry stands for all the taps: a repeated request for the same clip logs nothing,
    // so the list shows which sounds were asked for, not how often.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"CONFIRM"}));
}

TEST_F(OptionsTest, BackKeyAsksBeforeLeavingAndThePopupTakesTheNextBackKey) {
    UIStoryOption* options = PushOptions();
    ASSERT_NE(options, nullptr);
    // The first back key only asks; nothing reaches the player until yes is pressed.
    game.pressBack();
    UIPopUp* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"CANCEL"}));
    // A second back key answers the popup with no, instead of asking again.
    game.pressBack();
    EXPECT_EQ(OpenPopup(), nullptr);
    // Closing the popup with the back key must not count as agreeing to leave.
    EXPECT_EQ(player.m_GiveUps, 0);

    game.pressBack();
    popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->m_ButtonList.size(), 2u);
    // The yes button is second in the list. It is clicked directly rather than tapped, so its
    // place on the screen does not matter here.
    popup->m_ButtonList[1]->m_Button->click();  // yes
    game.step();
    EXPECT_EQ(player.m_GiveUps, 1);
    EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(OptionsTest, BackKeyInTheLocalPrologueDoesNothing) {
    // Must be set before the bar is pushed and the key pressed, as the local prologue has nowhere
    // to leave to.
    VNTools::ResourcePath = VNTools::kRESOURCE_PATH::ResourcesFolder;
    PushOptions();
    game.pressBack();
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_NE(gm().GetObject<UIStoryOption>(), nullptr);
}

TEST_F(OptionsTest, LogButtonOpensTheLogWithABubblePerLineAndBackClosesItWithTheCancelSound) {
    UILog::AddLog(1, {.NAME_CODE = 0, .KOREAN = "바람이 분다."});
    UILog::AddLog(2, {.NAME_CODE = 2, .KOREAN = "안녕?"});
    UILog::AddLog(3, {.NAME_CODE = 1, .KOREAN = ""});  // a row without a line is an empty bubble
    PushOptions();
    ASSERT_TRUE(game.tapObject("UIStoryOption/Log"));
    game.step();
    UILog* log = gm().GetObject<UILog>();
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->Slots().size(), 3u);
    std::vector<std::string> lines;
    // Starts above zero so that a first bubble placed at y = 0 passes the same check as the ones
    // below it.
    float previousY = 1;
    for (UILogSlot* slot : log->Slots()) {
        lines.push_back(slot->m_LabelOfScript->text());
        EXPECT_TRUE(slot->gameObject().activeInHierarchy());
        // Pooled bubbles have to be moved under the log's content, or they would not scroll with
        // it or be laid out there.
        EXPECT_EQ(slot->transform().parent(), &log->m_Content->transform());
        const float y = slot->transform().localPosition().y;
        EXPECT_LT(y, previousY) << "each bubble sits below the one before";
        previousY = y;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"바람이 분다.", "안녕?", ""}));
    EXPECT_EQ(log->Slots()[1]->m_LabelOfName->text(), "")
        << "no text table: the name is the table's empty text";
    EXPECT_EQ(log->Slots()[2]->m_LabelOfName->text(), "하늘") << "code 1 is the player";

    // The back key closes the log (not the options behind it) and the bubbles go back to the pool.
    std::vector<UILogSlot*> bubbles = log->Slots();
    game.pressBack();
    game.step();
    EXPECT_EQ(gm().GetObject<UILog>(), nullptr);
    EXPECT_NE(gm().GetObject<UIStoryOption>(), nullptr);
    // The list was copied before the log closed, because the log and its own list are gone by now.
    // The pointers are still good since the bubbles are kept in the pool.
    for (UILogSlot* slot : bubbles)
        EXPECT_FALSE(slot->gameObject().activeSelf());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"CONFIRM", "CANCEL"}));

    // Opened again, it takes the same bubbles from the pool.
    gm().Push<UILog>(UILog::kTEMPLATE);
    game.step();
    ASSERT_NE(gm().GetObject<UILog>(), nullptr);
    // Compares the pointers in order: reopening must neither create new bubbles nor shuffle them.
    EXPECT_EQ(gm().GetObject<UILog>()->Slots(), bubbles);
}

// Pushes the logo without stepping a frame, so that a test can look at it before anything has
// played.
struct LogoTest : OptionsTest {
    UIStoryLogo* PushLogo() {
        gm().Push<UIStoryLogo>(StoryTemplates::kSTORY_LOGO);
        return gm().GetObject<UIStoryLogo>();
    }
};

TEST(StoryLogoDigits, SceneNumbersShowAtLeastTwoDigitsAndOnlyTheFirstTwo) {
    struct Case {
        int m_Scene;
        std::array<std::string, 2> m_Sprites;
    };
    // 7 is padded to 07. 123 gives 1 and 2, so a longer number loses its last digits, not its
    // first.
    const Case cases[] = {{7, {"imagefont_0", "imagefont_7"}},
                          {12, {"imagefont_1", "imagefont_2"}},
                          {0, {"imagefont_0", "imagefont_0"}},
                          {123, {"imagefont_1", "imagefont_2"}}};
    for (const Case& c : cases)
        EXPECT_EQ(UIStoryLogo::DigitSprites(c.m_Scene), c.m_Sprites) << c.m_Scene;
}

TEST_F(LogoTest, TheStoryStartsWhenTheAnimationEndsAndTheLogoLeavesATenthOfASecondLater) {
    UIStoryLogo* logo = PushLogo();
    ASSERT_NE(logo, nullptr);
    // Each design is hidden until UpdateUI picks one; a design left on would show behind the
    // chosen one.
    for (const EpisodeLogo& entry : logo->m_ListEpisodeLogo)
        EXPECT_FALSE(entry.LOGO->activeSelf());
    int started = 0;
    DirectionData data;
    data.TYPE = DirectionData::kTYPE::Main;
    data.SCENE_NUMBER.CURRENT = 7;
    logo->UpdateUI(data, [&] { ++started; });
    int active = 0;
    for (const EpisodeLogo& entry : logo->m_ListEpisodeLogo) {
        if (entry.LOGO->activeSelf()) {
            ++active;
            EXPECT_EQ(entry.EPISODE_TYPE, DirectionData::kTYPE::Main);
        }
    }
    EXPECT_EQ(active, 1);
    EXPECT_EQ(logo->m_ArraySpriteFont[0]->spriteName(), "imagefont_0");
    EXPECT_EQ(logo->m_ArraySpriteFont[1]->spriteName(), "imagefont_7");
    EXPECT_TRUE(gm().IsTop<UIStoryLogo>()) << "the stage takes no taps while the logo plays";

    // The limit of 600 frames is ten seconds, so the test does not depend on the exact length of
    // the animation.
    ASSERT_TRUE(game.stepUntil([&] { return started > 0; }, 600));
    EXPECT_EQ(started, 1);
    ASSERT_NE(gm().GetObject<UIStoryLogo>(), nullptr);
    // Three frames are 0.05 s, half of the wait; six more bring it to 0.15 s and the logo must be
    // gone.
    game.step(3);
    ASSERT_NE(gm().GetObject<UIStoryLogo>(), nullptr) << "still there before 0.1 s";
    game.step(6);
    EXPECT_EQ(gm().GetObject<UIStoryLogo>(), nullptr);
    // The logo's removal must not start the story a second time.
    EXPECT_EQ(started, 1);
}

// The name comes from the entry's INDEX, not its STRING_INDEX.
TEST_F(LogoTest, TheNameIsTheBundleTextOfTheEntrysIndexInTheDesignOfItsType) {
    // The table's column is the current language's.
    const std::string column =
        engine::toUpperInvariant(LocalizationSettings::Instance()->GetCurrentLanguage());
    // Both indexes have a text, so a lookup by STRING_INDEX would show "Another text" instead of
    // failing to find one.
    TextManager::Instance()->LoadJson(R"([{"INDEX": 140, "SCRIPT": {")" + column + R"(": "A Gift for Doyun"}},
                                          {"INDEX": 940, "SCRIPT": {")" +
                                          column + R"(": "Another text"}}])",
                                      false, true);
    UIStoryLogo* logo = PushLogo();
    ASSERT_NE(logo, nullptr);
    DirectionData data;
    data.INDEX = 140;
    data.STRING_INDEX = 940;
    data.TYPE = DirectionData::kTYPE::Gift;
    // The callback may be empty; the test steps no frame after this and only reads the labels.
    logo->UpdateUI(data, nullptr);
    // Checks the table itself first, so that a wrong label below points to the logo and not to the
    // loading.
    ASSERT_EQ(TextManager::Instance()->GetBundleText(140), "A Gift for Doyun");
    EXPECT_EQ(logo->m_LabelEpisodeName[UIStoryLogo::DesignOf(DirectionData::kTYPE::Gift)]->text(),
              "A Gift for Doyun");
    for (int design = 0; design < UIStoryLogo::kDESIGN_COUNT; ++design) {
        if (design != UIStoryLogo::DesignOf(DirectionData::kTYPE::Gift)) {
            EXPECT_EQ(logo->m_LabelEpisodeName[design]->text(), "") << design;
        }
    }
    EXPECT_FALSE(logo->m_ArraySpriteFont[0]->enabled()) << "only main episodes show a number";
}

TEST_F(LogoTest, ATypeWithoutADesignStillStartsTheStory) {
    UIStoryLogo* logo = PushLogo();
    ASSERT_NE(logo, nullptr);
    // With no designs there is no animation to wait for, so the callback has to come inside
    // UpdateUI; otherwise the episode would never begin.
    logo->m_ListEpisodeLogo.clear();
    int started = 0;
    logo->UpdateUI({}, [&] { ++started; });
    EXPECT_EQ(started, 1);
    // Ten frames are about 0.17 s, enough for the tenth of a second after which the logo leaves.
    game.step(10);
    EXPECT_EQ(gm().GetObject<UIStoryLogo>(), nullptr);
}

TEST_F(OptionsTest, DebugOverlayShowsFileChoiceTypeAndRowAndNeverHoldsTheRow) {
    // A static hook that supplies the file name; it is set back to null at the end because it
    // outlives the overlay and this test.
    UIDebug::DirectionFile = [] { return std::string("MAIN_EPISODE_1"); };
    gm().Push<UIDebug>(StoryTemplates::kDEBUG);
    UIDebug* debug = gm().GetObject<UIDebug>();
    ASSERT_NE(debug, nullptr);
    player.m_Index = 3;
    int done = 0;
    VNStoryData row;
    row.SCRIPT.SELECT_TYPE = 2;
    debug->UpdateUI(row, 12, [&] { ++done; });
    EXPECT_EQ(debug->m_Label->text(), "FILE : MAIN_EPISODE_1\nSELECT TYPE : 2\n3/12");
    // Row 3 of 12 fills the gauge to 3 / 12 = 0.25.
    EXPECT_FLOAT_EQ(debug->m_SpriteOfGauge->fillAmount(), 0.25f);
    EXPECT_TRUE(debug->m_Root->activeSelf());
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(debug->EnableDirection());

    VNTools::ResourcePath = VNTools::kRESOURCE_PATH::ResourcesFolder;
    // For local content the overlay hides itself but still calls back, so the row goes on either
    // way.
    debug->UpdateUI(row, 12, [&] { ++done; });
    EXPECT_FALSE(debug->m_Root->activeSelf());
    EXPECT_EQ(done, 2);
    UIDebug::DirectionFile = nullptr;
}

}  // namespace
