/*
 * Drives the episode list, its popups and the progress bar on the screen stack against a scripted
 * server. A typical test sets the player's facts, opens the list through the lobby's link, touches
 * a button and then checks the requests, toasts, sounds and screens that result. A request stays
 * open until the test answers it or makes it fail, and a story counts as started once the test
 * calls the recorded success callback. The reward tests add the items the director holds after a
 * clear. The probability test works on script tables alone and opens no screen.
 */
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/preference_manager.h"
#include "game/screens/episode/episode_rules.h"
#include "game/screens/episode/ui_episode.h"
#include "game/screens/episode/ui_episode_change_popup.h"
#include "game/screens/episode/ui_episode_reward_popup.h"
#include "game/screens/episode/ui_special.h"
#include "game/screens/episode/ui_story_progress.h"
#include "game/screens/episode/ui_view_chance.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/screens/title/title_templates.h"
#include "game/screens/title/ui_character_popup.h"
#include "game/screens/title/ui_custom_button.h"
#include "game/story/director/story_manager.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

// `list` is set by OpenList and is not cleared when a test pops the page, so it must not be used
// after a pop until the list is opened again.
struct EpisodeTest : ScreenFixture {
    UIEpisode* list = nullptr;

    void SetUp() override {
        ScreenFixture::SetUp();
        RegisterTitleTemplates();  // the critical notice is the character popup's
    }

    // The facts are set first because the list picks its chapter and offers rewards from them
    // while it opens. The helper returns void because ASSERT_NE leaves the function without a
    // value.
    void OpenList(const PlayerFacts& facts) {
        SetPlayer(facts);
        LobbyLinks::Get().m_OpenEpisodeList();
        list = gm().GetObject<UIEpisode>();
        ASSERT_NE(list, nullptr);
        game->step(1);
    }
    // Searches the pages of every chapter, not just the one shown. A button that stands for
    // several variants is found by its own index: 110 finds the button of the dates, 111 is one of
    // the variants counted on it.
    UIEpisodeButton* Button(int index) {
        for (UIChapter* page : list->chapters)
            for (UIEpisodeButton* button : page->episodeBtns)
                if (button->dir_seq_index == index)
                    return button;
        return nullptr;
    }
    const EpisodeButtonState& StateOf(int index) {
        UIEpisodeButton* button = Button(index);
        EXPECT_NE(button, nullptr) << index;
        // Refreshing before the read lets a test change the player with SetPlayer and look again
        // without opening the list anew.
        button->RefreshButton();
        return button->State();
    }
};

TEST_F(EpisodeTest, ButtonStatesOnTheStoryLine) {
    PlayerFacts f;
    f.scene = 2;
    // The second number is the count of clears in this play-through. With 0 for episode 102 its
    // button shows 0/1, and scene 2 makes it the next one.
    f.clears = {{100, 1}, {101, 1}, {102, 0}};  // 102 was cleared in an earlier play-through only
    OpenList(f);
    EXPECT_EQ(UIEpisode::Chapter(), 0) << "the chapter of the next episode";
    struct Case {
        int m_Index;
        bool m_Cleared, m_Next, m_Locked;
        std::string m_Count;
        bool m_CountVisible;
    };
    // The count is shown while an episode is not cleared and hidden once it is. Clear, next and
    // lock exclude each other here: 100 and 101 are cleared, 102 is next, and what follows is
    // locked.
    const Case cases[] = {
        {100, true, false, false, "1/1", false}, {101, true, false, false, "1/1", false},
        {102, false, true, false, "0/1", true},  {103, false, false, true, "0/1", true},
        {104, false, false, true, "0/1", true},
    };
    for (const Case& c : cases) {
        const EpisodeButtonState& s = StateOf(c.m_Index);
        UIEpisodeButton* b = Button(c.m_Index);
        EXPECT_EQ(s.m_IsCleared, c.m_Cleared) << c.m_Index;
        EXPECT_EQ(s.m_IsNext, c.m_Next) << c.m_Index;
        EXPECT_EQ(s.m_IsLocked, c.m_Locked) << c.m_Index;
        EXPECT_EQ(b->m_LabelOfCount->text(), c.m_Count) << c.m_Index;
        EXPECT_EQ(b->m_RootOfCount->activeSelf(), c.m_CountVisible) << c.m_Index;
        EXPECT_EQ(b->m_RootOfNext->activeSelf(), c.m_Next) << c.m_Index;
        EXPECT_EQ(b->m_RootOfLock->activeSelf(), c.m_Locked) << c.m_Index;
    }
    // The number is padded to two digits. Critical episodes have a numbering of their own, so 103
    // is number 1 and does not continue from 102.
    EXPECT_EQ(Button(102)->m_LabelOfNumber->text(), "02");
    EXPECT_EQ(StateOf(103).m_Number, 1) << "a critical button shows its own number";
}

TEST_F(EpisodeTest, SpecialsAndEndingsCountTheirVariantsOfThisPlayThrough) {
    PlayerFacts f;
    f.scene = 6;
    // Of the four dates, 110 and 111 count, 112 has no clear in this play-through and 113 has no
    // entry, which gives 2/4. One of the six endings is cleared, which gives 1/6 and is enough to
    // keep that button unlocked.
    f.clears = {{110, 1}, {111, 1}, {112, 0}, {120, 1}};
    OpenList(f);
    const EpisodeButtonState& special = StateOf(110);
    EXPECT_EQ(Button(110)->m_LabelOfCount->text(), "2/4");
    EXPECT_FALSE(special.m_IsCleared) << "two of four dates: no clear mark";
    EXPECT_FALSE(special.m_IsLocked);
    EXPECT_TRUE(Button(110)->m_RootOfCount->activeSelf());
    const EpisodeButtonState& ending = StateOf(120);
    EXPECT_EQ(Button(120)->m_LabelOfCount->text(), "1/6");
    EXPECT_FALSE(ending.m_IsLocked);

    // The whole list of clears is replaced: the four dates are now complete, and the ending's
    // clear is gone.
    f.clears = {{110, 1}, {111, 1}, {112, 1}, {113, 1}};
    SetPlayer(f);
    EXPECT_TRUE(StateOf(110).m_IsCleared);
    EXPECT_FALSE(Button(110)->m_RootOfCount->activeSelf()) << "the count hides once all are cleared";
    EXPECT_TRUE(StateOf(120).m_IsLocked) << "no ending cleared and not next";
    // Scene 7 alone opens the endings, with no ending cleared.
    f.scene = 7;
    SetPlayer(f);
    EXPECT_TRUE(StateOf(120).m_IsNext) << "the endings are offered at their scene";
    EXPECT_FALSE(StateOf(120).m_IsLocked);
}

TEST_F(EpisodeTest, AnEntryMissingFromTheTableLeavesItsButtonAlone) {
    OpenList(PlayerFacts{});
    UIEpisodeButton* button = Button(101);
    // With no entry attached and an index the table does not have, the button has nothing to draw
    // from. The refresh must then leave the label alone, and a touch must not send a request.
    button->dirData = nullptr;
    button->dir_seq_index = 999;
    button->m_LabelOfNumber->setText("untouched");
    button->RefreshButton();
    EXPECT_EQ(button->m_LabelOfNumber->text(), "untouched");
    button->OnTouch();
    EXPECT_TRUE(functions.m_Calls.empty());
}

TEST_F(EpisodeTest, TouchingEpisodes) {
    PlayerFacts f;
    f.scene = 2;
    f.clears = {{100, 1}, {101, 1}};
    OpenList(f);
    // A later episode not played yet.
    list->SelectChapter(1);
    // Episode 104 lies ahead of scene 2, so the touch ends in a message and no start request goes
    // out. Chapters are selected by page, counted from 0.
    Button(104)->OnTouch();
    EXPECT_EQ(toasts, (std::vector<int>{2066}));
    EXPECT_TRUE(functions.m_Calls.empty());

    // The current episode: start request, then the director.
    list->SelectChapter(0);
    Button(102)->OnTouch();
    EXPECT_EQ(effects.back(), kSFX::EPISODE);
    ASSERT_EQ(functions.m_Calls.size(), 1u);
    EXPECT_EQ(LastRequest()["INDEX"], 102);
    EXPECT_EQ(LastRequest()["API_TYPE"], NetworkManager::kAPI_TYPE_STORY_START_V2);
    // The failure must free the button as well as enter nothing, or the next touch would send no
    // second request.
    Fail();
    EXPECT_TRUE(entered.empty()) << "a failed start enters nothing";
    EXPECT_TRUE(list->gameObject().activeSelf());
    Button(102)->OnTouch();  // the next touch tries again
    ASSERT_EQ(functions.m_Calls.size(), 2u);
    Answer();
    EXPECT_EQ(entered, (std::vector<int>{102}));
    ASSERT_TRUE(lastEnterSuccess);
    // The list is hidden when the story reports its start, not when the server answers.
    lastEnterSuccess();
    EXPECT_FALSE(list->gameObject().activeSelf()) << "the started story hides the list";

    // A cleared earlier episode opens the change popup.
    list->Show();
    // Episode 101 is behind scene 2 and already cleared, so going there means a jump back, which
    // the player has to confirm and pay for.
    Button(101)->OnTouch();
    EXPECT_TRUE(gm().IsActive<UIEpisodeChangePopup>());
}

TEST_F(EpisodeTest, ChangePopupBuysTheJumpAndStartsTheEpisode) {
    PlayerFacts f;
    f.scene = 3;
    f.clears = {{100, 1}, {101, 1}, {102, 1}};
    f.items = {{200, 5}};  // the price of shop entry 99
    OpenList(f);
    // The lobby is put on the stack so that the end of the test can check that the started story
    // hides it together with the list.
    gm().Push<UILobby>(Constants::kPATH_UI_LOBBY);
    list->SelectChapter(0);
    Button(101)->OnTouch();
    UIEpisodeChangePopup* popup = gm().GetObject<UIEpisodeChangePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_LabelOfPrice->text(), "5");
    EXPECT_FALSE(popup->m_LabelOfTitle->text().empty());

    // One touch leads to three requests in a fixed order: the purchase from the shop, the jump to
    // the scene and the start of the episode. Each is sent after the one before it has been
    // answered.
    popup->OnTouchPurchase();
    EXPECT_EQ(effects.back(), kSFX::PURCHASE);
    ASSERT_EQ(functions.m_Calls.size(), 1u);
    EXPECT_EQ(functions.m_Calls.back().m_Name, "shop");
    EXPECT_EQ(LastRequest()["INDEX"], 99);
    // The answer takes the balance to 0, so a retry that bought again could not be paid for.
    Answer(R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 0}}})");
    ASSERT_EQ(functions.m_Calls.size(), 2u);
    EXPECT_EQ(LastRequest()["NEXT_SCENE_NUMBER"], 1) << "the jump goes to the chosen episode's scene";
    Fail();
    // The popup remembers that the price is paid. The next touch therefore goes on with the jump
    // and skips the shop.
    EXPECT_EQ(popup->Stage(), UIEpisodeChangePopup::kSTAGE::Purchased);

    popup->OnTouchPurchase();  // the retry does not buy again
    ASSERT_EQ(functions.m_Calls.size(), 3u);
    EXPECT_EQ(functions.m_Calls.back().m_Name, "story");
    EXPECT_EQ(LastRequest()["NEXT_SCENE_NUMBER"], 1);
    // The server confirms the new scene first. Only then is the start of episode 101 requested.
    Answer(R"({"STORY": {"SCENE_NUMBER": 1}})");
    ASSERT_EQ(functions.m_Calls.size(), 4u);
    EXPECT_EQ(LastRequest()["INDEX"], 101) << "then the start of that episode";
    Answer();
    EXPECT_EQ(entered, (std::vector<int>{101}));
    ASSERT_TRUE(lastEnterSuccess);
    lastEnterSuccess();
    game->step(1);
    EXPECT_FALSE(gm().HasKey<UIEpisodeChangePopup>());
    EXPECT_FALSE(list->gameObject().activeSelf());
    EXPECT_FALSE(gm().GetObject<UILobby>()->gameObject().activeSelf());
}

TEST_F(EpisodeTest, ChangePopupWithoutTheCurrencyStays) {
    PlayerFacts f;
    f.scene = 3;
    f.clears = {{100, 1}, {101, 1}, {102, 1}};
    // One short of the price of 5. The popup opens all the same; the balance is checked when the
    // purchase is touched, before a request is sent.
    f.items = {{200, 4}};
    OpenList(f);
    Button(101)->OnTouch();
    UIEpisodeChangePopup* popup = gm().GetObject<UIEpisodeChangePopup>();
    ASSERT_NE(popup, nullptr);
    popup->OnTouchPurchase();
    EXPECT_EQ(effects.back(), kSFX::LOCK);
    EXPECT_TRUE(functions.m_Calls.empty());
    EXPECT_TRUE(gm().IsActive<UIEpisodeChangePopup>());
}

TEST_F(EpisodeTest, ProgressBarWidthAndCriticalMarks) {
    PlayerFacts f;
    f.scene = 4;
    // Four entries count: 100, 101, 102 and 103. Gift 140 and memory 130 are not on the story
    // line, and 105 has no clear in this play-through.
    f.clears = {{100, 1}, {101, 1}, {102, 1}, {103, 1}, {140, 1}, {130, 1}, {105, 0}};
    f.critical = {{103, 1}};
    OpenList(f);
    UIStoryProgress* bar = gm().GetObject<UIStoryProgress>();
    ASSERT_NE(bar, nullptr);
    const int count = LobbyLinks::Get().m_GetCountStoryLine();
    ASSERT_EQ(count, 8) << "prologue, three mains, two criticals, the date and the ending";
    // Four of eight episodes fill half of the bar's 652 units, so the width is 326.
    EXPECT_EQ(bar->m_Bar->width(), 4 * 652 / 8) << "gift and memory clears and other rounds do not count";
    ASSERT_EQ(bar->m_List.size(), 2u) << "one mark per critical scene";
    EXPECT_EQ(bar->m_List[0]->m_Index, 103);
    EXPECT_EQ(bar->m_List[1]->m_Index, 105);
    // The order of an episode times 652 gives its mark's place, so marks and bar use the same
    // scale.
    EXPECT_FLOAT_EQ(bar->m_List[0]->CacheTransform().localPosition().x,
                    LobbyLinks::Get().m_GetOrderStoryLine(103) * 652);
    EXPECT_TRUE(bar->m_List[0]->IsOn()) << "the next episode (104) is past it";
    EXPECT_FALSE(bar->m_List[1]->IsOn());
    // A critical episode recorded with 1 shows flag_check, and one without a result shows
    // flag_what.
    EXPECT_EQ(bar->m_List[0]->ResultName(), "flag_check");
    EXPECT_EQ(bar->m_List[1]->ResultName(), "flag_what");

    // A failed branch; the other episode of the same scene counts for the mark.
    f.scene = 7;
    // The second mark carries index 105 but stands for scene 6, which 106 shares. Clearing 106 is
    // enough to light it, and the branch not taken shows as failed.
    f.clears = {{100, 1}, {103, 1}, {106, 1}};
    f.critical = {{103, 0}};
    SetPlayer(f);
    // The bar is open already and SetPlayer changes the data alone, so the bar has to be told to
    // draw again.
    bar->Notify(UIStoryProgress::kNOTIFY::UpdateProgress);
    EXPECT_EQ(bar->m_List[0]->ResultName(), "flag_x");
    EXPECT_EQ(bar->m_List[1]->ResultName(), "flag_x");
    EXPECT_TRUE(bar->m_List[1]->IsOn());

    // Ten story-line episodes with three cleared: 195 wide.
    LobbyLinks::Get().m_GetCountStoryLine = [] { return 10; };
    f.clears = {{100, 1}, {101, 1}, {102, 1}};
    SetPlayer(f);
    // Three tenths of 652 is 195.6, and the fraction is cut off, not rounded.
    EXPECT_EQ(EpisodeRules::BarWidth(), 195);
}

TEST_F(EpisodeTest, RewardPopupConfirmAndAdvertisement) {
    struct Case {
        const char* m_Name;
        bool m_Ad;
        kAD_STATE m_State;
        bool m_Sent;
        int m_AdFlag;
        bool m_Toast;
    };
    // Both rewarded states send the claim with the advertisement flag. Both failures show toast
    // 7507 and send nothing, while a cancel is the player's own choice and stays silent.
    const Case cases[] = {
        {"confirm", false, kAD_STATE::None, true, 0, false},
        {"rewarded", true, kAD_STATE::Rewarded, true, 1, false},
        {"free rewarded", true, kAD_STATE::FreeRewarded, true, 1, false},
        {"failed", true, kAD_STATE::Failed, false, 0, true},
        {"failed to display", true, kAD_STATE::FailedToDisplay, false, 0, true},
        {"cancelled", true, kAD_STATE::Cancel, false, 0, false},
    };
    PlayerFacts f;
    f.scene = 3;
    // The reward of scene 2 is still open while the player stands at scene 3, so the list has one
    // to offer.
    f.rewardScene = 2;
    f.clears = {{100, 1}, {101, 1}, {102, 1}};
    OpenList(f);
    gm().Push<UILobby>(Constants::kPATH_UI_LOBBY);
    for (const Case& c : cases) {
        toasts.clear();
        functions.m_Calls.clear();
        // After a case that sent nothing the popup is still open and is used again. After a claim
        // it is closed, and the list has to offer it anew.
        if (!gm().HasKey<UIEpisodeRewardPopup>())
            list->Notify(UIEpisode::kNOTIFY::CheckEpisodeReward);
        UIEpisodeRewardPopup* popup = gm().GetObject<UIEpisodeRewardPopup>();
        ASSERT_NE(popup, nullptr) << c.m_Name;
        EXPECT_NE(popup->m_LabelOfTitle->text().find("2"), std::string::npos) << c.m_Name;
        // The advertisement doubles the plain reward: 6 against 3.
        EXPECT_NE(popup->m_LabelOfAd->text().find("6"), std::string::npos) << "the advertisement's reward";
        EXPECT_NE(popup->m_LabelOfConfirm->text().find("3"), std::string::npos) << "the plain reward";
        LobbyLinks::Get().m_ShowRewardedVideo = [&c](std::function<void(kAD_STATE)> done) {
            done(c.m_State);
        };
        if (c.m_Ad) {
            popup->OnTouchAd();
        } else {
            EXPECT_FALSE(popup->m_RootOfConfirm->activeSelf()) << "hidden at first";
            // The plain confirm appears late, which leaves the advertisement as the one choice at
            // first. 130 steps are enough to pass the delay.
            game->step(130);
            EXPECT_TRUE(popup->m_RootOfConfirm->activeSelf()) << "shown after two seconds";
            popup->OnTouchConfirm();
        }
        EXPECT_EQ(toasts, c.m_Toast ? std::vector<int>{7507} : std::vector<int>{}) << c.m_Name;
        ASSERT_EQ(functions.m_Calls.size(), c.m_Sent ? 1u : 0u) << c.m_Name;
        if (!c.m_Sent) {
            EXPECT_TRUE(gm().IsActive<UIEpisodeRewardPopup>()) << c.m_Name << ": the popup stays";
            continue;
        }
        EXPECT_EQ(LastRequest()["AD"], c.m_AdFlag) << c.m_Name;
        EXPECT_EQ(LastRequest()["API_TYPE"], NetworkManager::kAPI_TYPE_STORY_OBTAIN_EPISODE_REWARD);
        std::vector<ItemQtyData> announced;
        // The item popup is replaced just before the answer, so `announced` holds what this one
        // claim brought in.
        LobbyLinks::Get().m_ShowItemPopup = [&announced](const std::deque<ItemQtyData>& items) {
            announced.assign(items.begin(), items.end());
        };
        // Hints 201 go from the owned count to 5: the gain is announced. (The reward stays unclaimed in this
        // answer, so that the next case is offered it again.)
        Answer(
            R"({"OBTAIN_ITEM": {"201": {"ITEM_CODE": 201, "QTY": 5}}, "STORY": {"REWARD_SCENE_NUMBER": 2}})");
        EXPECT_FALSE(gm().HasKey<UIEpisodeRewardPopup>()) << c.m_Name << ": closed on the answer";
        ASSERT_EQ(announced.size(), 1u) << c.m_Name << ": the reward goes to the item popup";
        EXPECT_EQ(announced[0].ITEM_CODE, 201);
    }
}

// The director holds what the last clear granted; the lobby or the list that comes back shows it once.
struct ClearRewardTest : EpisodeTest {
    std::vector<size_t> itemPopups;  // the size of every list the item popup was given
    void SetUp() override {
        EpisodeTest::SetUp();
        LobbyLinks& links = LobbyLinks::Get();
        // The wrapper notes the size of the list and then calls the function it replaced, so the
        // popup still opens as it does in play.
        links.m_ShowItemPopup = [this, shown = links.m_ShowItemPopup](const std::deque<ItemQtyData>& items) {
            itemPopups.push_back(items.size());
            shown(items);
        };
        // Two different items, so one showing of these rewards appears in `itemPopups` as a single
        // entry of 2.
        StoryManager::Instance()->ClearRewards = std::deque<ItemQtyData>{{201, 1, 0}, {211, 2, 0}};
    }
    void TearDown() override {
        // The director is disposed of before the screens are torn down, so rewards left in it do
        // not reach the next test. HasInstance guards the case where there is none.
        if (StoryManager::HasInstance())
            StoryManager::Instance()->DisposeObject();
        EpisodeTest::TearDown();
    }
    // A player at scene 3 with the reward of scene 2 not yet taken, which makes the list offer the
    // reward popup whenever it is shown.
    static PlayerFacts UnclaimedReward() {
        PlayerFacts f;
        f.scene = 3;
        f.rewardScene = 2;
        f.clears = {{100, 1}, {101, 1}, {102, 1}};
        return f;
    }
};

TEST_F(ClearRewardTest, MainEpisodeRewardIsOfferedAfterAClearThatGrantedItems) {
    const bool viaLobbyCases[] = {true, false};
    for (bool viaLobby : viaLobbyCases) {
        SCOPED_TRACE(viaLobby ? "back in the lobby, then the list" : "back in the list");
        itemPopups.clear();
        // The screen that shows the rewards also takes them from the director, so the second round
        // has to fill them in again.
        StoryManager::Instance()->ClearRewards = std::deque<ItemQtyData>{{201, 1, 0}, {211, 2, 0}};
        if (viaLobby) {
            SetPlayer(UnclaimedReward());
            gm().Push<UILobby>(Constants::kPATH_UI_LOBBY);
            EXPECT_EQ(itemPopups, (std::vector<size_t>{2})) << "the lobby shows the rewards";
            EXPECT_FALSE(StoryManager::Instance()->ClearRewards.has_value()) << "and takes them";
            EXPECT_FALSE(gm().HasKey<UIEpisodeRewardPopup>());
        }
        OpenList(UnclaimedReward());
        // The same result is expected on both ways: either the lobby has shown the rewards and the
        // list finds none, or the list shows them itself. In neither case may they keep the
        // main-episode reward from being offered.
        EXPECT_EQ(itemPopups, (std::vector<size_t>{2})) << "the rewards are shown once";
        EXPECT_FALSE(StoryManager::Instance()->ClearRewards.has_value());
        EXPECT_TRUE(gm().IsActive<UIEpisodeRewardPopup>()) << "the main-episode reward is offered";

        gm().Pop<UIEpisodeRewardPopup>();
        // Hiding and showing runs the list's check once more. The cleared rewards must stay away,
        // while the unclaimed one must come back.
        list->Hide();
        list->Show();
        EXPECT_EQ(itemPopups.size(), 1u) << "showing the list again shows no rewards again";
        EXPECT_TRUE(gm().IsActive<UIEpisodeRewardPopup>()) << "the unclaimed reward is offered again";
        // The screens are taken off one by one so that the second round starts without a lobby or
        // a list from the first.
        gm().Pop<UIEpisodeRewardPopup>();
        gm().Pop<UIStoryProgress>();
        gm().Pop<UIEpisode>();
        gm().Pop<UILobby>();
    }
}

TEST_F(EpisodeTest, CriticalEpisodeShowsItsNoticeAndItsConfirmGoesOn) {
    enum class kAFTER { Enters, ChangePopup, Wardrobe };
    struct Case {
        const char* m_Name;
        int m_Index;
        int m_Scene;
        int m_Clothes;
        int m_Line;    // 0: no notice, the episode starts at once
        int m_Button;  // the notice's one button
        kAFTER m_After;
    };
    // Episode 103 asks for no costume: its notice leads on to the start when the episode is
    // current and to the change popup when it is past. Episode 105 does ask for one: without it
    // the notice leads to the wardrobe, and with it no notice appears.
    const Case cases[] = {
        {"no costume condition, current", 103, 3, 0, 1548, UICharacterPopup::kTEXT_CRITICAL_CONFIRM,
         kAFTER::Enters},
        {"no costume condition, played before", 103, 4, 0, 1548, UICharacterPopup::kTEXT_CRITICAL_CONFIRM,
         kAFTER::ChangePopup},
        {"costume not worn", 105, 6, 0, 1517, UICharacterPopup::kTEXT_GO_TO_WARDROBE, kAFTER::Wardrobe},
        {"costume worn", 105, 6, 501, 0, 0, kAFTER::Enters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        PlayerFacts f;
        f.scene = c.m_Scene;
        f.clothes = c.m_Clothes;
        // The costume is owned in all four cases, so only wearing it makes the difference.
        f.items = {{501, 1}};
        // The clears are the same in each case too. It is the scene that makes 103 current (3) or
        // played before (4).
        f.clears = {{100, 1}, {101, 1}, {102, 1}, {103, 1}, {104, 1}, {110, 1}};
        SetPlayer(f);
        gm().Push<UILobby>(Constants::kPATH_UI_LOBBY);
        OpenList(f);
        functions.m_Calls.clear();
        // CHAPTER counts from 1 in the table, while the list's pages count from 0.
        list->SelectChapter(LobbyLinks::Get().m_GetDirectionData(c.m_Index)->CHAPTER - 1);
        Button(c.m_Index)->OnTouch();
        UICharacterPopup* notice = gm().GetObject<UICharacterPopup>();
        if (c.m_Line == 0) {
            EXPECT_EQ(notice, nullptr);
        } else {
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->m_LabelOfText->text(), TextManager::Instance()->GetBundleText(c.m_Line));
            ASSERT_EQ(notice->Buttons().size(), 1u);
            EXPECT_EQ(notice->Buttons()[0]->TextCode(), c.m_Button);
            // The notice covers the progress bar above the list.
            engine::GameObject& bar = gm().GetObject<UIStoryProgress>()->CacheGameObject();
            EXPECT_EQ(bar.layer(), notice->CacheGameObject().layer());
            // Depth decides what is drawn on top only between panels of the same layer, so the
            // layers are compared first.
            EXPECT_LT(bar.getComponent<engine::ui::Panel>()->depth(),
                      notice->CacheGameObject().getComponent<engine::ui::Panel>()->depth());
            EXPECT_TRUE(functions.m_Calls.empty()) << "nothing starts before the notice is confirmed";
            // The click goes through the button itself, so the link between the button and the
            // notice's next step is tested too.
            notice->Buttons()[0]->m_Button->click();
            game->step(1);
            EXPECT_FALSE(gm().HasKey<UICharacterPopup>()) << "the notice closes";
        }
        switch (c.m_After) {
            case kAFTER::Enters:
                ASSERT_EQ(functions.m_Calls.size(), 1u);
                EXPECT_EQ(LastRequest()["INDEX"], c.m_Index);
                break;
            case kAFTER::ChangePopup:
                EXPECT_TRUE(functions.m_Calls.empty());
                EXPECT_TRUE(gm().IsActive<UIEpisodeChangePopup>());
                break;
            case kAFTER::Wardrobe:
                EXPECT_TRUE(functions.m_Calls.empty());
                // The wardrobe belongs to the lobby, so the list and its progress bar must both go
                // and the navigation must switch over.
                EXPECT_FALSE(gm().HasKey<UIEpisode>()) << "the list closes";
                EXPECT_FALSE(gm().HasKey<UIStoryProgress>());
                EXPECT_TRUE(gm().IsActive<UILobby>());
                EXPECT_EQ(gm().GetObject<UILobbyNav>()->STATE(), UILobbyNav::kSTATE::Wardrobe);
                break;
        }
        // Clears the stack for the next case. Some of these screens may be gone by now, such as
        // the list after the wardrobe case.
        gm().Pop<UIEpisodeChangePopup>();
        gm().Pop<UIStoryProgress>();
        gm().Pop<UIEpisode>();
        gm().Pop<UILobbyNav>();
        gm().Pop<UITopBar>();
        gm().Pop<UILobby>();
        game->step(30);
    }
}

TEST_F(EpisodeTest, CriticalNoticeLineFollowsThePositionOfItsScene) {
    struct Case {
        int m_Scene;
        bool m_WithClothes;
        int m_Line;
    };
    // The demo story's critical episodes: 103 at scene 3, then 105 and 106 at scene 6.
    const Case cases[] = {{3, false, 1548}, {3, true, 1516}, {6, false, 1549},
                          {6, true, 1517},  {9, false, 0},   {9, true, 0}};
    SetPlayer(PlayerFacts{});
    for (const Case& c : cases)
        EXPECT_EQ(
            UICharacterPopup::CriticalNoticeOf(UICharacterPopup::CriticalPosition(c.m_Scene), c.m_WithClothes)
                .m_Line,
            c.m_Line)
            << c.m_Scene << " " << c.m_WithClothes;
    // Position 2 is asked for directly, since the demo story has no third critical scene to reach
    // it by.
    EXPECT_EQ(UICharacterPopup::CriticalNoticeOf(2, true).m_Line, 1518);
}

// Every button's box lies inside its page's scroll area, and the area lies under the chapter title and
// the progress bar and above the navigation bar that stays over the lobby's screens.
TEST_F(EpisodeTest, ListRowsStayInsideTheirScrollAreaAboveTheNavigationBar) {
    PlayerFacts f;
    f.scene = 4;
    f.clears = {{100, 1}, {101, 1}, {102, 1}, {103, 1}};
    SetPlayer(f);
    gm().Push<UILobby>(Constants::kPATH_UI_LOBBY);
    OpenList(f);
    auto* root = &gm().GetUIRoot()->gameObject();
    // The top and bottom of a widget in the UI root's units.
    auto span = [root](const engine::ui::Widget& w) {
        // The start values lie far outside the screen, so the first corner replaces both. Taking
        // the extremes of the corners avoids relying on their order.
        float top = -1e9f, bottom = 1e9f;
        for (const engine::Vec3& corner : w.worldCorners()) {
            const float y = root->transform().inverseTransformPoint(corner).y;
            top = std::max(top, y);
            bottom = std::min(bottom, y);
        }
        return std::pair<float, float>{top, bottom};
    };
    auto navBar = gm().GetObject<UILobbyNav>()->CacheGameObject().findChild("Bar");
    ASSERT_NE(navBar, nullptr);
    // The top of the navigation bar is the lower limit for the scroll areas, and the bottom of the
    // title's sprite is the upper one.
    const float navTop = span(*navBar->getComponent<engine::ui::Widget>()).first;
    const float titleBottom =
        span(*list->m_LabelOfChapter->gameObject().getComponent<engine::ui::Sprite>()).second;
    for (size_t c = 0; c < list->chapters.size(); ++c) {
        SCOPED_TRACE("chapter " + std::to_string(c));
        list->SelectChapter(static_cast<int>(c));
        game->step(60);  // any spring into view settles
        UIChapter* page = list->chapters[c];
        auto* panel = page->CacheGameObject().getComponent<engine::ui::Panel>();
        const engine::Vec3 centre =
            root->transform().inverseTransformPoint(page->CacheTransform().position());
        // The clip region is relative to the page, so the page's centre in root units is added
        // before comparing it with the other widgets.
        const float areaTop = centre.y + panel->clipRegion().top();
        const float areaBottom = centre.y + panel->clipRegion().bottom();
        EXPECT_GT(areaBottom, navTop) << "the scroll area ends above the navigation bar";
        EXPECT_LE(areaTop, titleBottom) << "and starts under the chapter title";
        for (UIEpisodeButton* button : page->episodeBtns) {
            for (auto* widget : button->CacheGameObject().getComponentsInChildren<engine::ui::Sprite>()) {
                // Parts that are switched off in the button's present state are not drawn, so
                // their boxes do not matter.
                if (!widget->gameObject().activeInHierarchy())
                    continue;
                const auto [top, bottom] = span(*widget);
                // Half a unit is allowed for rounding in the conversion between world and root
                // units.
                EXPECT_LE(top, areaTop + 0.5f) << button->dir_seq_index << " " << widget->gameObject().name();
                EXPECT_GE(bottom, areaBottom - 0.5f) << button->dir_seq_index;
            }
        }
    }
    // The progress bar lies on the screen from its first to its last unit.
    UIStoryProgress* progress = gm().GetObject<UIStoryProgress>();
    ASSERT_NE(progress, nullptr);
    // The bar's own width follows the progress, so the full length is measured on its parent.
    auto* back =
        progress->m_Bar->gameObject().transform().parent()->gameObject().getComponent<engine::ui::Sprite>();
    ASSERT_NE(back, nullptr);
    float left = 1e9f, right = -1e9f;
    for (const engine::Vec3& corner : back->worldCorners()) {
        const float x = root->transform().inverseTransformPoint(corner).x;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    // The root's origin is in the middle, so a screen 720 units wide runs from -360 to 360.
    EXPECT_GE(left, -360.0f);
    EXPECT_LE(right, 360.0f);
    EXPECT_NEAR(right - left, UIStoryProgress::kBAR_WIDTH, 0.5f);
}

TEST_F(EpisodeTest, ChapterSelectionIsStoredAndABadStoredChapterIsReset) {
    // Chapter 4 is stored beforehand to show that it does not win: the list opens at the chapter
    // of the next episode.
    PreferenceManager::Instance()->SaveInt(UIEpisode::kPREF_CHAPTER, 4);
    PlayerFacts f;
    f.scene = 4;
    f.clears = {{100, 1}, {101, 1}, {102, 1}, {103, 1}};
    OpenList(f);
    EXPECT_EQ(UIEpisode::Chapter(), 1) << "the chapter of the next episode (104)";
    list->OnTouchChapter();
    ASSERT_TRUE(list->m_ChapterSelector->activeSelf());
    EXPECT_TRUE(list->m_ChapterButtons[1]->m_Selected->activeSelf());
    EXPECT_FALSE(list->m_ChapterButtons[0]->m_Selected->activeSelf());
    // The selector's buttons pass the page index as text, counted from 0, so "3" opens the fourth
    // page. Choosing closes the selector and swaps the visible page.
    list->OnTouchChapterSelectBtn("3");
    EXPECT_FALSE(list->m_ChapterSelector->activeSelf());
    EXPECT_EQ(UIEpisode::Chapter(), 3);
    EXPECT_TRUE(list->chapters[3]->CacheGameObject().activeSelf());
    EXPECT_FALSE(list->chapters[1]->CacheGameObject().activeSelf());
    // Text that is not a number must leave the chosen chapter as it was.
    list->OnTouchChapterSelectBtn("x");
    EXPECT_EQ(UIEpisode::Chapter(), 3);

    // The progress bar is a screen of its own on the stack, so it is taken off separately before
    // the list is opened again.
    gm().Pop<UIStoryProgress>();
    gm().Pop<UIEpisode>();
    PreferenceManager::Instance()->SaveInt(UIEpisode::kPREF_CHAPTER, -1);
    // Pushed directly and not through the lobby's link. The stored -1 is no valid page, and the
    // list falls back to 0, not to the chapter of the next episode as before.
    gm().Push<UIEpisode>(Constants::kPATH_UI_EPISODE);
    EXPECT_EQ(UIEpisode::Chapter(), 0);
}

TEST_F(EpisodeTest, BackKeyReturnsToTheLobby) {
    PlayerFacts f;
    OpenList(f);
    gm().Push<UILobby>(Constants::kPATH_UI_LOBBY);
    // In play the lobby is hidden behind the list. It is hidden here so that the test proves the
    // back key shows it again.
    gm().Hide<UILobby>();
    list->OnEscapeEvent();
    game->step(1);
    EXPECT_FALSE(gm().HasKey<UIEpisode>());
    EXPECT_FALSE(gm().HasKey<UIStoryProgress>());
    EXPECT_TRUE(gm().IsActive<UILobby>());
    EXPECT_EQ(effects.back(), kSFX::CANCEL);
}

// Needs no screens or server: the tables come from a script bundle the test builds itself.
struct ChanceTest : PackageFixture {};

TEST_F(ChanceTest, ProbabilitiesAreShareOfTheWeights) {
    // Product 7 contains item 900, which has an entry in RANDOMITEM, and so gets a table of
    // chances. Product 8 holds only a plain item and must not appear.
    MakeScriptsBundle({
        {"Scripts/SHOP.json",
         R"([{"INDEX": 7, "REWARD": [{"ITEM_CODE": 900, "QTY": 1}, {"ITEM_CODE": 200, "QTY": 5}]},
                                  {"INDEX": 8, "REWARD": [{"ITEM_CODE": 200, "QTY": 5}]}])"},
        {"Scripts/RANDOMITEM.json",
         R"([{"INDEX": 900, "REWARD_LIST": [{"ITEM_CODE": 201, "QTY": 1, "PROB": 1},
                                        {"ITEM_CODE": 211, "QTY": 2, "PROB": 1}, {"ITEM_CODE": 200, "QTY": 3, "PROB": 2}]}])"},
    });
    TableManager::Instance()->LoadDefaultBundles();
    const auto rows = EpisodeRules::ChanceRows();
    ASSERT_EQ(rows.size(), 5u)
        << "a title, a header and three outcomes; the product without random goods is left out";
    using K = EpisodeRules::ChanceRow::kKIND;
    EXPECT_EQ(rows[0].m_Kind, K::Title);
    EXPECT_EQ(rows[1].m_Kind, K::Header);
    // The weights 1, 1 and 2 add up to 4, so the shares are 25, 25 and 50 percent, written with
    // three decimals.
    EXPECT_EQ(rows[2].m_Prob, "25.000%");
    EXPECT_EQ(rows[3].m_Prob, "25.000%");
    EXPECT_EQ(rows[4].m_Prob, "50.000%");
    // The outcomes keep the order of the list: the fourth row is item 211 with its quantity of 2.
    EXPECT_EQ(rows[3].m_Qty, "2");
}

}  // namespace
