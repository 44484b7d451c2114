// The diary's rules against the demo content's direction sequence, and the diary page, the memory purchase
// and the illustration viewer on the screen stack against a scripted server.
#include <gtest/gtest.h>

#include "engine/core/format.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/screens/diary/diary_links.h"
#include "game/screens/diary/diary_rules.h"
#include "game/screens/diary/diary_screens.h"
#include "game/screens/diary/ui_diary.h"
#include "game/screens/diary/ui_diary_enter_memory.h"
#include "game/screens/diary/ui_diary_illust.h"
#include "game/screens/diary/ui_ending.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

using kSTATUS = DiaryRules::kMEMORY_STATUS;

// Puts the diary's screens on the stack and records replay requests in `replays`, so these tests
// see which episode was asked for without running a story.
struct DiaryTest : ScreenFixture {
    std::vector<int> replays;

    void SetUp() override {
        ScreenFixture::SetUp();
        DiaryScreens::Install();
        // The recorder drops the success callback, so a replay does not get past this point.
        DiaryLinks::Get().m_EnterReplay = [this](int index, Action) { replays.push_back(index); };
    }
    void TearDown() override {
        // The recorder captures this fixture, while the links are reached through Get() and not
        // owned by it. They are reset first so that no later call runs into a destroyed test
        // object.
        DiaryLinks::Get().Reset();
        ScreenFixture::TearDown();
    }
    // A player with favor per character and bought memories on top of the facts.
    void SetPlayer(const PlayerFacts& facts, std::vector<std::pair<int, int>> favor = {},
                   std::vector<int> bought = {}) {
        // This overload hides the one in the base, so the base is named in full. It runs first
        // because favor and purchases are then appended to the user's STORY lists.
        ScreenFixture::SetPlayer(facts);
        UserData* user = DataManager::Instance().GetUserData();
        for (auto [character, qty] : favor)
            user->STORY.FAVOR.push_back({character, qty});
        for (int index : bought)
            user->STORY.PURCHASE_STORY.push_back({index, 1});
    }
    DirectionTable Table() {
        return DirectionTable(TableManager::Instance()->GetDirectionData(), &DataManager::Instance());
    }
    const DirectionData& Memory(int index) {
        // The table is a temporary that is gone after this statement, so the row must live in data
        // outside it.
        const DirectionData* data = Table().GetDirectionData(index);
        EXPECT_NE(data, nullptr) << index;
        return *data;
    }
    // Opens the page and shows one character's tab. The result is null if the page did not open,
    // so callers assert it before use.
    UIDiary* OpenDiary(int characterIndex) {
        gm().Push<UIDiary>(Constants::kPATH_UI_DIARY);
        game->step(1);
        UIDiary* diary = gm().GetObject<UIDiary>();
        if (diary) {
            diary->SelectTab(characterIndex);
            // An unforced refresh is enough here to build the chosen tab, but it does not rebuild
            // a tab that is already shown.
            diary->Refresh(false);
        }
        return diary;
    }
    std::string Text(int code) { return TextManager::Instance()->GetBundleText(code); }
};

TEST_F(DiaryTest, MemoryStateFollowsPurchaseConditionsAndMissingEpisodes) {
    DirectionData missing = Memory(131);
    // The change is made on a copy, so the shared table keeps its row. With NEED_INDEX 999 the
    // condition cannot be met, and the memory must stay locked even though episode 102 is cleared.
    missing.IF[1].NEED_INDEX = 999;  // an episode the sequence does not have
    struct Case {
        const char* what;
        PlayerFacts facts;
        std::vector<std::pair<int, int>> favor;
        std::vector<int> bought;
        DirectionData memory;
        // Memory 130 needs 10 favor with character 2: 10 puts it on sale and 9 keeps it locked,
        // but a purchase counts even with no favor. Memory 131 needs episode 102, and there an
        // entry with count 0, a clear from an earlier round, is enough.
        kSTATUS status;
    } cases[] = {
        {"bought, conditions unmet", {}, {}, {130}, Memory(130), kSTATUS::Purchased},
        {"favor exactly enough", {}, {{2, 10}}, {}, Memory(130), kSTATUS::Sale},
        {"favor one short", {}, {{2, 9}}, {}, Memory(130), kSTATUS::Lock},
        {"needed episode cleared in an earlier round",
         {.clears = {{102, 0}}},
         {},
         {},
         Memory(131),
         kSTATUS::Sale},
        {"needed episode not cleared", {}, {}, {}, Memory(131), kSTATUS::Lock},
        {"needs an episode that does not exist", {.clears = {{102, 1}}}, {}, {}, missing, kSTATUS::Lock},
    };
    for (const Case& c : cases) {
        // Facts, favor and purchases are set anew for each case, because the status is worked out
        // from the player's data and not from the row alone.
        SetPlayer(c.facts, c.favor, c.bought);
        EXPECT_EQ(DiaryRules::MemoryStatus(c.memory, Table(), DataManager::Instance()), c.status) << c.what;
    }
}

TEST_F(DiaryTest, ALockedMemorySaysWhatItNeeds) {
    SetPlayer({});
    DirectionData noHint = Memory(130);
    // Without the second condition there is nothing to tell the player, and the text code must be
    // 0.
    noHint.IF.resize(1);  // only the character condition
    // The four memories are locked for different reasons, so between them they cover the favor,
    // main, ending and hidden hints.
    const std::pair<DirectionData, int> cases[] = {{Memory(130), DiaryRules::kTEXT_FAVOR_NEEDED},
                                                   {Memory(134), DiaryRules::kTEXT_MAIN_NEEDED},
                                                   {Memory(132), DiaryRules::kTEXT_ENDING_NEEDED},
                                                   {Memory(133), DiaryRules::kTEXT_HIDDEN_NEEDED},
                                                   {noHint, 0}};
    for (const auto& [memory, text] : cases)
        EXPECT_EQ(DiaryRules::LockedMemoryText(memory, Table()), text) << memory.INDEX;
}

TEST_F(DiaryTest, ThePageShowsEachMemoryInItsStateAndRebuildsOnlyWhenForced) {
    // Ten favor is exactly what memory 130 asks for, so the page shows one memory on sale and one
    // locked, side by side.
    SetPlayer({}, {{2, 10}});
    UIDiary* diary = OpenDiary(2);
    ASSERT_NE(diary, nullptr);
    EXPECT_EQ(diary->m_ListOfTab.size(), TableManager::Instance()->GetAllCharacterDatas().size());
    EXPECT_EQ(diary->m_LabelOfName->text(), Text(1588));
    ASSERT_EQ(diary->m_ListOfMemory.size(), 2u);
    UIDiaryMemoryButton* first = diary->m_ListOfMemory[0];
    EXPECT_EQ(first->m_Data.INDEX, 130);
    EXPECT_EQ(first->m_Status, kSTATUS::Sale);
    EXPECT_TRUE(first->m_RootOfSale->activeSelf());
    EXPECT_FALSE(first->m_RootOfLock->activeSelf());
    EXPECT_EQ(first->m_LabelOfSale->text(), Text(2012));
    EXPECT_EQ(diary->m_ListOfMemory[1]->m_Status, kSTATUS::Lock);
    EXPECT_TRUE(diary->m_ListOfMemory[1]->m_RootOfLock->activeSelf());
    EXPECT_EQ(diary->m_ListOfMemory[1]->m_LabelOfLock->text(), Text(2013));

    // The purchase is written straight into the user's data, and the page is not told. The
    // unforced refresh therefore still shows the old state, and ForceRefresh has to rebuild the
    // buttons to pick up the new one.
    DataManager::Instance().GetUserData()->STORY.PURCHASE_STORY.push_back({130, 1});
    diary->Refresh(false);
    EXPECT_EQ(diary->m_ListOfMemory[0]->m_Status, kSTATUS::Sale) << "the same tab again: no rebuild";
    diary->Notify(EnumValue(UIDiary::kNOTIFY::ForceRefresh));
    EXPECT_EQ(diary->m_ListOfMemory[0]->m_Status, kSTATUS::Purchased);
    EXPECT_TRUE(diary->m_ListOfMemory[0]->m_RootOfPurchased->activeSelf());
}

TEST_F(DiaryTest, AMemoryBoughtWithExactlyEnoughStonesStartsOnTheServerAndPlays) {
    // Three of item 196 is the full price, so the purchase must pass the check and end with a
    // balance of 0.
    SetPlayer({.items = {{196, 3}}}, {{2, 10}});
    UIDiary* diary = OpenDiary(2);
    ASSERT_NE(diary, nullptr);
    diary->m_ListOfMemory[0]->OnTouch();
    auto* popup = gm().GetObject<UIDiaryEnterMemory>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_LabelOfDesc->text(), engine::format(Text(2052), Text(196), 3));
    EXPECT_TRUE(functions.m_Calls.empty()) << "nothing is bought before the popup's button";
    popup->OnTouchPurchase();
    ASSERT_EQ(functions.m_Calls.size(), 1u);
    EXPECT_EQ(functions.m_Calls[0].m_Name, "story");
    EXPECT_EQ(LastRequest()["INDEX"], 130);
    // The answer carries both results of the purchase: the new balance of item 196 and the entry
    // that marks memory 130 as bought.
    Answer(R"({"ITEM": {"196": {"ITEM_CODE": 196, "QTY": 0}}, "STORY": {"PURCHASE_STORY": {"130": 5}}})");
    EXPECT_EQ(entered, std::vector<int>{130});
    ASSERT_TRUE(lastEnterSuccess);
    // The test plays the director's part and reports that the story has started. The popup waits
    // for this report before it closes, and the extra step lets the closing take effect.
    lastEnterSuccess();
    game->step(1);
    EXPECT_EQ(gm().GetObject<UIDiaryEnterMemory>(), nullptr) << "the popup closes when the story starts";
    EXPECT_EQ(DataManager::Instance().GetItemQty(196), 0);
    // The same tab is still open, so a forced refresh is needed to show the purchase.
    diary->Notify(EnumValue(UIDiary::kNOTIFY::ForceRefresh));
    EXPECT_EQ(diary->m_ListOfMemory[0]->m_Status, kSTATUS::Purchased);
}

TEST_F(DiaryTest, OneStoneShortShowsTheShortMessageAndBuysNothing) {
    // Two stones against a price of 3. The check is made when the memory is touched, so the
    // purchase popup does not open and no request is sent.
    SetPlayer({.items = {{196, 2}}}, {{2, 10}});
    UIDiary* diary = OpenDiary(2);
    ASSERT_NE(diary, nullptr);
    diary->m_ListOfMemory[0]->OnTouch();
    game->step(1);
    EXPECT_EQ(gm().GetObject<UIDiaryEnterMemory>(), nullptr);
    EXPECT_TRUE(functions.m_Calls.empty());
    UIToast* toast = engine::GameObject::findFirst<UIToast>(false);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->m_LabelText->text(), engine::format(Text(2049), Text(2068), Text(196), 3));
}

TEST_F(DiaryTest, ARefusedPurchaseLeavesTheScreenAsItWas) {
    SetPlayer({.items = {{196, 3}}}, {{2, 10}});
    UIDiary* diary = OpenDiary(2);
    ASSERT_NE(diary, nullptr);
    diary->m_ListOfMemory[0]->OnTouch();
    auto* popup = gm().GetObject<UIDiaryEnterMemory>();
    ASSERT_NE(popup, nullptr);
    popup->OnTouchPurchase();
    // The server answers, but with an ERROR object. This must count as a refusal: no story is
    // entered, the same popup object stays open, the 3 stones remain and the memory is still on
    // sale.
    Answer(R"({"ERROR": {"CODE": 2002, "INDEX": 130}})");
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(gm().GetObject<UIDiaryEnterMemory>(), popup);
    EXPECT_EQ(DataManager::Instance().GetItemQty(196), 3);
    EXPECT_EQ(diary->m_ListOfMemory[0]->m_Status, kSTATUS::Sale);
}

TEST_F(DiaryTest, TheViewerReplaysTheEndingOfTheCharacterAndTheDatesByTheirEpisode) {
    SetPlayer({});
    // For a date the caller passes the episode to replay, here 110. UpdateUI gets no episode
    // index, so the viewer has to find the character's ending itself, which gives 121.
    gm().Push<UIDiaryIllust>([](UIDiaryIllust* viewer) { viewer->UpdateSpeicalUI(2, 1, 110); },
                             Constants::kPATH_UI_DIARY_ILLUST);
    auto* viewer = gm().GetObject<UIDiaryIllust>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->m_ReplayDirectionIndex, 110);
    viewer->UpdateUI(2, 0);
    EXPECT_EQ(viewer->m_ReplayDirectionIndex, 121) << "the ending entry with character 2's favor";
    viewer->OnTouchView();
    EXPECT_FALSE(viewer->m_RootOfGUI->activeSelf());
    // The first back key after the full view brings the buttons back and must not close the
    // viewer, which the test goes on using.
    viewer->OnEscapeEvent();
    EXPECT_TRUE(viewer->m_RootOfGUI->activeSelf()) << "the back key shows the buttons again first";
    viewer->OnTouchReplay();
    EXPECT_EQ(replays, std::vector<int>{121});
    EXPECT_TRUE(functions.m_Calls.empty()) << "the replay's own start goes through the director";
}

TEST_F(DiaryTest, EndingSlotsLightWhenTheirConditionsHold) {
    // Fifty favor with character 2 meets that character's ending. The first slot is met as well,
    // and the other four stay locked.
    SetPlayer({}, {{2, 50}});
    gm().Push<UIEnding>(Constants::kPATH_UI_ENDING);
    auto* gallery = gm().GetObject<UIEnding>();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->m_EndingSlots.size(), 6u);
    std::vector<bool> met;
    for (UIEndingSlot* slot : gallery->m_EndingSlots) {
        met.push_back(slot->IsMet());
        // The lock is checked against the slot's own answer, so the picture and the rule cannot
        // drift apart.
        EXPECT_EQ(slot->m_RootOfLock->activeSelf(), !slot->IsMet());
    }
    EXPECT_EQ(met, (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_EQ(gallery->m_EndingSlots[1]->m_SpriteOfBG->spriteName(), "EP_ENDING_C2_ON");
    EXPECT_EQ(gallery->m_EndingSlots[2]->m_SpriteOfBG->spriteName(), "EP_ENDING_C3_OFF");
    // The sprite of a character's ending takes _ON or _OFF from its state, while the normal
    // ending's name has no suffix.
    EXPECT_EQ(gallery->m_EndingSlots[0]->m_SpriteOfBG->spriteName(), "EP_ENDING_NORMAL");
}

}  // namespace
