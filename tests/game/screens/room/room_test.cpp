// The rooms' rules (gauges, gift touches, the favor effect, the gift story), and an opened room on the screen
// stack against a scripted server.
#include <gtest/gtest.h>

#include "engine/core/enum_names.h"
#include "engine/ui/label.h"
#include "game/screens/room/room_rules.h"
#include "game/screens/room/room_screens.h"
#include "game/screens/room/ui_favor_effect.h"
#include "game/screens/room/ui_room.h"
#include "game/screens/room/ui_room_info.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

using Gift = DataManager::kGIFT_STATE;
using RoomRules::kGIFT_TOUCH;

// Checks the room rules as plain functions on tables of values, then the same rules at work in
// opened room screens. The screen tests first load the player's items, cleared stories, given
// gifts and favor, then push the screen, since its slots are built from that data. Touching a gift
// slot either ends in a toast or records a server request, which the test then fails or answers
// with JSON. The answer flows back through the stored data into the gauge, the slot list and the
// favor effect.
TEST(RoomRules, FavorAtAndOverTheMaximumFillsTheGauge) {
    struct Case {
        int m_Favor;
        float m_Fill;
        const char* m_Label;
        bool m_Max;
    } cases[] = {{0, 0.05f, "5%", false},
                 {50, 0.525f, "52%", false},
                 {99, 0.9905f, "99%", false},
                 {100, 1.0f, "100%", true},
                 {250, 1.0f, "100%", true}};
    for (const Case& c : cases) {
        // The gauge starts at 0.05 and the favor fills the other 0.95: 50 of 100 gives 0.05 + 0.95
        // * 0.5 = 0.525. The label cuts the fraction off, so 52.5 shows as 52% and 99 favor stays
        // at 99% until the maximum is really reached.
        const float fill = RoomRules::FavorFill(c.m_Favor, 100);
        EXPECT_NEAR(fill, c.m_Fill, 1e-4) << c.m_Favor;
        EXPECT_EQ(RoomRules::FavorLabel(fill), c.m_Label) << c.m_Favor;
        EXPECT_EQ(RoomRules::IsMaxFavor(c.m_Favor, 100), c.m_Max) << c.m_Favor;
    }
}

TEST(RoomRules, EveryGiftTouch) {
    struct Case {
        int m_Held;
        Gift m_State;
        kGIFT_TOUCH m_Touch;
        bool m_Disabled;
    } cases[] = {{0, Gift::Usable, kGIFT_TOUCH::Lock, false},
                 {1, Gift::InvalidItem, kGIFT_TOUCH::Nothing, true},
                 {1, Gift::Duplicate, kGIFT_TOUCH::ToastDuplicate, false},
                 {1, Gift::InvalidTarget, kGIFT_TOUCH::ToastTarget, true},
                 {2, Gift::Usable, kGIFT_TOUCH::Send, false}};
    // With none held the touch is Lock even though the state is Usable. Disabled and refused are
    // separate answers: a duplicate gift toasts but is not greyed, while one for the wrong target
    // does both.
    for (const Case& c : cases) {
        EXPECT_EQ(RoomRules::GiftTouchOf(c.m_Held, c.m_State), c.m_Touch)
            << c.m_Held << " " << engine::enumName(c.m_State);
        EXPECT_EQ(RoomRules::IsGiftDisabled(c.m_State), c.m_Disabled) << engine::enumName(c.m_State);
    }
    // The second argument picks the prefix, 1 for C_ and 2 for P_; the slot's game object carries
    // this name in an opened room.
    EXPECT_EQ(RoomRules::GiftSlotName(401, 1), "C_401");
    EXPECT_EQ(RoomRules::GiftSlotName(402, 2), "P_402");
}

TEST(RoomRules, TheFavorEffectFillsFromBeforeToAfterAndNeverPastFull) {
    // The story's characters: from the favor before to the favor after, clamped at the maximum.
    RoomRules::FavorEffect effect = RoomRules::FavorEffectOf(2, 50, 30, 100, 5, 15);
    // The start is the gauge at 50 favor, and the end is the gauge at 50 + 30 = 80, so 0.05 + 0.95
    // * 0.8 = 0.81.
    EXPECT_NEAR(effect.m_Start, 0.525f, 1e-4);
    EXPECT_NEAR(effect.m_End, 0.81f, 1e-4);
    EXPECT_EQ(effect.m_ParticleRate, 15);
    effect = RoomRules::FavorEffectOf(3, 90, 30, 100, 5, 15);
    EXPECT_NEAR(effect.m_End, 1.0f, 1e-4) << "over the maximum stays full";
    // Anyone else: the size of the gain in three steps.
    struct Case {
        int m_Add;
        int m_Rate;
        float m_End;
    } steps[] = {{5, 3, 0.05f + 0.95f * 3 / 15}, {6, 8, 0.05f + 0.95f * 8 / 15}, {16, 15, 1.0f}};
    // A gain of 5 still falls in the first step, 6 in the second and 16 in the third. Here the end
    // comes from the particle rate and not from the favor: rate 3 of 15 fills to 0.05 + 0.95 * 0.2
    // = 0.24.
    for (const Case& c : steps) {
        effect = RoomRules::FavorEffectOf(1, 0, c.m_Add, 100, 5, 15);
        EXPECT_EQ(effect.m_ParticleRate, c.m_Rate) << c.m_Add;
        EXPECT_NEAR(effect.m_Start, 0.05f, 1e-4);
        EXPECT_NEAR(effect.m_End, c.m_End, 1e-4) << c.m_Add;
    }
}

TEST(RoomRules, TalkLinesFallBackToBasicAfterAGift) {
    CharacterData character;
    // In each pair the first number is a basic line and the second a line for after a gift, with 0
    // for no line. The picking number may run past the list: 7 with a single gift line still gives
    // 21.
    character.MAP_SCRIPT = {{11, 0}, {12, 0}, {0, 21}};
    EXPECT_EQ(RoomRules::TalkLineOf(character, false, 1), 12);
    EXPECT_EQ(RoomRules::TalkLineOf(character, true, 7), 21);
    character.MAP_SCRIPT = {{11, 0}};
    EXPECT_EQ(RoomRules::TalkLineOf(character, true, 3), 11);
    // A character with no lines at all gives 0 instead of reading an empty list.
    EXPECT_EQ(RoomRules::TalkLineOf(CharacterData{}, true, 3), 0);
}

// The record's environment of the game reads item kinds from the tables; the recording one knows none.
struct TableItemsEnvironment : RecordingServerEnvironment {
    std::optional<UserItemInfo> FindItem(int itemCode) const override {
        const ItemData* item = TableManager::Instance()->GetItemData(itemCode);
        // A code the table does not know gives no info, which the caller can tell apart from an
        // item of type 0.
        if (!item)
            return std::nullopt;
        return UserItemInfo{static_cast<int>(item->ITEM_TYPE), item->CHAR_CODE};
    }
};

struct RoomTest : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        auto items = std::make_shared<TableItemsEnvironment>();
        items->m_Uuid = "u1";
        environment = items;
        // The data manager and the network share one environment, so both see the same user and
        // the same item kinds.
        DataManager::Instance().SetEnvironment(environment);
        network->SetEnvironment(environment);
        RoomScreens::Install();
    }
    // Character 2's room opens once story 100 is cleared.
    void SetGifts(const std::string& given, std::vector<std::pair<int, int>> items, int favor = 0,
                  std::vector<std::pair<int, int>> clears = {{100, 1}}) {
        PlayerFacts facts;
        facts.items = std::move(items);
        facts.clears = std::move(clears);
        SetPlayer(facts);
        // GIFT is keyed by character and then by item code, so {"2": {"401": 5}} marks gift 401 as
        // given to character 2. The favor is written for character 2 only.
        auto node = engine::json::parse(R"({"GIFT": )" + given + R"(, "FAVOR": {"2": {"INDEX": 2, "QTY": )" +
                                        std::to_string(favor) + "}}}");
        ASSERT_TRUE(node);
        DataManager::Instance().ParseToStory(&*node);
    }
    UIRoomInfo* OpenRoom(int character) {
        const CharacterData* row = TableManager::Instance()->GetCharacterData(character);
        // The callback fills the room from the table row. It captures the row as a pointer and
        // dereferences it, so the character must be one the table has.
        gm().Push<UIRoomInfo>([row](UIRoomInfo* room) { room->UpdateUI(*row); },
                              Constants::kPATH_UI_ROOM_INFO);
        game->step(1);
        return gm().GetObject<UIRoomInfo>();
    }
    static UIGiftSlot* Slot(UIRoomInfo* room, int code) {
        for (UIGiftSlot* slot : room->m_ListSlot)
            if (slot->m_Data.ITEM_CODE == code)
                return slot;
        // Null means the room shows no slot for that code, which tests use to tell a spent gift
        // from a held one.
        return nullptr;
    }
};

TEST_F(RoomTest, RefusedGiftsToastWithoutARequest) {
    // 401 was already given to character 2, 403 is meant for someone else, and 402 is listed with
    // a count of 0.
    SetGifts(R"({"2": {"401": 5}})", {{401, 1}, {403, 1}, {402, 0}});
    UIRoomInfo* room = OpenRoom(2);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->m_ListSlot.size(), 2u) << "a gift held 0 times gets no slot";
    ASSERT_TRUE(Slot(room, 401) && Slot(room, 403));
    EXPECT_EQ(Slot(room, 401)->gameObject().name(), "C_401");
    EXPECT_TRUE(Slot(room, 403)->m_RootOfDisable->activeSelf()) << "a gift for someone else is greyed";

    Slot(room, 401)->OnTouch();
    EXPECT_EQ(toasts.back(), UIGiftSlot::kTEXT_DUPLICATE);
    Slot(room, 403)->OnTouch();
    EXPECT_EQ(toasts.back(), UIGiftSlot::kTEXT_INVALID_TARGET);
    // Both refusals are decided from local data, so no call reaches the server.
    EXPECT_TRUE(functions.m_Calls.empty());
}

TEST_F(RoomTest, AGiftRaisesFavorShowsTheEffectAndTheLastUnitLeavesTheList) {
    SetGifts("{}", {{402, 1}}, 90);
    UIRoomInfo* room = OpenRoom(2);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(Slot(room, 402), nullptr);
    Slot(room, 402)->OnTouch();
    auto request = LastRequest();
    EXPECT_EQ(functions.m_Calls.back().m_Name, "story");
    EXPECT_EQ(request["API_TYPE"], 2);
    EXPECT_EQ(request["ITEM_CODE"], 402);
    EXPECT_EQ(request["CHARACTER_INDEX"], 2);

    Fail();
    EXPECT_FALSE(gm().HasKey<UIFavorEffect>()) << "a failed gift shows nothing";
    // The unit is spent only by a server answer, so after a failure the slot is still there to be
    // touched again.
    EXPECT_NE(Slot(room, 402), nullptr);

    Slot(room, 402)->OnTouch();
    Answer(R"({"ITEM": {"402": {"ITEM_CODE": 402, "QTY": 0}},
               "STORY": {"FAVOR": {"2": {"INDEX": 2, "QTY": 120}}, "GIFT": {"2": {"402": 9}}}})");
    UIFavorEffect* effect = gm().GetObject<UIFavorEffect>();
    ASSERT_NE(effect, nullptr);
    // The effect has to start from the favor before the answer, 90, giving 0.905. Reading it after
    // the new 120 is stored would start the gauge full and show no rise.
    EXPECT_NEAR(effect->m_StartFill, RoomRules::FavorFill(90, 100), 1e-4);
    EXPECT_NEAR(effect->m_EndFill, 1.0f, 1e-4) << "over the maximum the gauge is full";
    EXPECT_EQ(room->m_LabelOfFavorRate->text(), "100%");
    EXPECT_TRUE(room->m_ListSlot.empty()) << "the last unit's slot is gone";
    EXPECT_TRUE(room->m_RootOfEmpty->activeSelf());
}

TEST_F(RoomTest, TheGiftStoryIsUnlockedOnce) {
    // The gift is recorded as given and none is held any more; the story depends on the giving,
    // not on the stock.
    SetGifts(R"({"2": {"402": 9}})", {});
    const DirectionData* story = RoomRules::GiftStoryOf(402);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->TYPE, DirectionData::kTYPE::Gift);
    EXPECT_EQ(RoomRules::GiftStoryToPlay(402), story);
    EXPECT_EQ(RoomRules::GiftStoryOf(401), nullptr) << "a gift for anyone has no story";
    // The only change that matters here is the clear entry for the story's own index, which takes
    // it out of play.
    SetGifts(R"({"2": {"402": 9}})", {}, 30, {{100, 1}, {story->INDEX, 1}});
    EXPECT_EQ(RoomRules::GiftStoryToPlay(402), nullptr) << "played already in this play-through";
}

TEST_F(RoomTest, ALockedTileShowsTheLockAndToastsWhatOpensIt) {
    // An empty clear list leaves out story 100, so character 2's room stays shut.
    SetGifts("{}", {}, 0, {});
    gm().Push<UIRoom>(Constants::kPATH_UI_ROOM);
    UIRoom* rooms = gm().GetObject<UIRoom>();
    ASSERT_NE(rooms, nullptr);
    // Locked characters get a tile too, so the list is as long as the character table.
    ASSERT_EQ(rooms->m_ListSlot.size(), TableManager::Instance()->GetAllCharacterDatas().size());
    UIRoomSlot* tile = rooms->m_ListSlot.at(1);
    ASSERT_EQ(tile->m_Data.INDEX, 2);
    EXPECT_TRUE(tile->m_RootOfLock->activeSelf());
    tile->OnTouch();
    EXPECT_EQ(toasts.back(), UIRoomSlot::kTEXT_LOCKED);
    EXPECT_FALSE(gm().HasKey<UIRoomInfo>());
    EXPECT_EQ(effects.back(), kSFX::LOCK);
}

}  // namespace
