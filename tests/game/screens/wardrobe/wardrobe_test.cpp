// The wardrobe's rules, and the panel and its purchase popup on the screen stack against a scripted server.
#include <gtest/gtest.h>

#include "engine/core/format.h"
#include "engine/ui/label.h"
#include "game/screens/episode/ui_special.h"
#include "game/screens/wardrobe/ui_wardrobe.h"
#include "game/screens/wardrobe/ui_wardrobe_popup.h"
#include "game/screens/wardrobe/wardrobe_rules.h"
#include "game/screens/wardrobe/wardrobe_screens.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

using WardrobeRules::kSLOT;

// With none held, the sale flag decides between Purchasable and Locked. With one or more held, the
// worn flag decides between Worn and Owned, and the last two rows show that Worn wins at one copy
// and at three.
TEST(WardrobeRules, SlotStates) {
    struct Case {
        int m_Qty;
        bool m_OnSale;
        bool m_Worn;
        kSLOT m_Look;
    } cases[] = {{0, true, false, kSLOT::Purchasable},
                 {0, false, false, kSLOT::Locked},
                 {1, false, false, kSLOT::Owned},
                 {1, true, true, kSLOT::Worn},
                 {3, true, true, kSLOT::Worn}};
    // The rows share one expectation line, so the three inputs are streamed to tell which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(WardrobeRules::SlotOf(c.m_Qty, c.m_OnSale, c.m_Worn), c.m_Look)
            << c.m_Qty << " " << c.m_OnSale << " " << c.m_Worn;
}

TEST(WardrobeRules, ApplyLookTabPlacesAndSales) {
    using WardrobeRules::kAPPLY;
    // When the first two arguments are equal, the third decides: 0 gives Equiped and 501 gives
    // EquipBase. When they differ, 2 against 1, the result is Equip even though 501 is passed
    // again.
    EXPECT_EQ(WardrobeRules::ApplyLookOf(1, 1, 0), kAPPLY::Equiped);
    EXPECT_EQ(WardrobeRules::ApplyLookOf(1, 1, 501), kAPPLY::EquipBase);
    EXPECT_EQ(WardrobeRules::ApplyLookOf(2, 1, 501), kAPPLY::Equip);
    // Three tabs centred on the middle one; the second row shifted by half a tab.
    EXPECT_EQ(WardrobeRules::TabPlaceOf(0, 0, 3, 100, 96, 12).m_X, -112);
    // One tab step is 100 + 12 = 112. The first tab of two starts one step left at -112, and the
    // half tab of 50 moves it to -62; the gap is not halved.
    EXPECT_EQ(WardrobeRules::TabPlaceOf(1, 0, 2, 100, 96, 12).m_X, -62);
    // The second row lies one height plus gap lower, 96 + 12 = 108, and down is negative.
    EXPECT_EQ(WardrobeRules::TabPlaceOf(1, 1, 2, 100, 96, 12).m_Y, -108);
    EXPECT_FALSE(WardrobeRules::CanSell(1, false)) << "the last one stays";
    EXPECT_FALSE(WardrobeRules::CanSell(2, true)) << "not the worn one";
    EXPECT_TRUE(WardrobeRules::CanSell(2, false));
}

struct WardrobeTest : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        WardrobeScreens::Install();
    }
    // The player facts go in before the push, so the panel opens on them. Show and the
    // ShowSellIcon notice are sent by hand, and one frame passes before the tests look. The result
    // is null when the push left no wardrobe, so callers assert on it first.
    UIWardrobe* Open(const PlayerFacts& facts) {
        SetPlayer(facts);
        gm().Push<UIWardrobe>(Constants::kPATH_UI_WARDROBE);
        UIWardrobe* wardrobe = gm().GetObject<UIWardrobe>();
        if (wardrobe) {
            wardrobe->Show();
            wardrobe->Notify(UIWardrobe::kNOTIFY::ShowSellIcon);
        }
        game->step(1);
        return wardrobe;
    }
    // Finds a slot by item code, or gives null when the open tab has none. The wearing test looks
    // the slot up again after a request instead of keeping the pointer, so it does not depend on
    // the slots surviving a refresh.
    static UIWardrobeSlot* Slot(UIWardrobe* wardrobe, int code) {
        for (UIWardrobeSlot* slot : wardrobe->m_ListSlot)
            if (slot->GetItemCode() == code)
                return slot;
        return nullptr;
    }
    // A null object counts as hidden, so a hidden expectation does not prove that the object
    // exists.
    static bool Shown(engine::GameObject* object) { return object && object->activeSelf(); }
};

TEST_F(WardrobeTest, SlotsShowWornOwnedAndPriceAndOnlyASpareOffersASale) {
    PlayerFacts facts;
    // Two copies of both costumes rule out the last-copy rule, so the sale mark differs between
    // them only because 501 is worn.
    facts.items = {{501, 2}, {502, 2}};
    facts.clothes = 501;
    UIWardrobe* wardrobe = Open(facts);
    ASSERT_NE(wardrobe, nullptr);
    EXPECT_EQ(wardrobe->m_ListTab.size(), 5u);
    EXPECT_EQ(wardrobe->SelectedCharacter(), 1) << "the lobby character's tab";
    ASSERT_EQ(wardrobe->m_ListSlot.size(), 2u);
    UIWardrobeSlot* worn = Slot(wardrobe, 501);
    UIWardrobeSlot* spare = Slot(wardrobe, 502);
    ASSERT_TRUE(worn && spare);
    EXPECT_TRUE(Shown(worn->m_RootOfWorn));
    EXPECT_FALSE(Shown(worn->m_RootOfOwned)) << "worn and owned shows only the worn mark";
    EXPECT_FALSE(Shown(worn->m_RootOfSell)) << "the worn costume is not offered for sale";
    EXPECT_TRUE(Shown(spare->m_RootOfOwned));
    EXPECT_TRUE(Shown(spare->m_RootOfSell));
    // Character 1 is selected and wears 501, which matches the EquipBase case of ApplyLookOf(1, 1,
    // 501).
    EXPECT_TRUE(Shown(wardrobe->applyBtnEquipBaseBox));

    wardrobe->Notify(UIWardrobe::kNOTIFY::HideSellIcon);
    EXPECT_FALSE(Shown(spare->m_RootOfSell)) << "hidden when the panel is left";
}

TEST_F(WardrobeTest, ACostumeNotOwnedShowsItsPriceAndOpensThePopup) {
    PlayerFacts facts;
    // The player holds 10 of item 200 and no costume, so slot 501 has quantity zero and shows a
    // price instead of the owned mark.
    facts.items = {{200, 10}};
    UIWardrobe* wardrobe = Open(facts);
    ASSERT_NE(wardrobe, nullptr);
    UIWardrobeSlot* slot = Slot(wardrobe, 501);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(Shown(slot->m_RootOfPrice));
    // The expected price is read from the shop table, so the label check follows the table. The
    // shortage further down still needs that price to be above 10.
    EXPECT_EQ(slot->m_LabelOfPrice->text(),
              std::to_string(TableManager::Instance()->GetShopData(501)->PAYMENT.QTY));
    // Touching a costume that is not owned opens the popup without a request; the purchase is a
    // second touch, on the popup itself.
    slot->OnTouch();
    game->step(1);
    UIWardrobePopup* popup = gm().GetObject<UIWardrobePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_ShopData.INDEX, 501);
    EXPECT_TRUE(functions.m_Calls.empty());

    popup->OnTouch();  // 10 gems do not pay for it
    EXPECT_TRUE(functions.m_Calls.empty()) << "a shortage sends nothing";
    EXPECT_EQ(effects.back(), kSFX::LOCK);
}

TEST_F(WardrobeTest, TheSaleAsksFirstAndTheWornCostumeIsNotSold) {
    PlayerFacts facts;
    // Holding two of 501 means the refusal below comes from wearing it and not from it being the
    // last copy.
    facts.items = {{501, 2}, {502, 3}};
    facts.clothes = 501;
    UIWardrobe* wardrobe = Open(facts);
    ASSERT_NE(wardrobe, nullptr);

    Slot(wardrobe, 501)->OnTouchSell();
    EXPECT_EQ(OpenPopup(), nullptr) << "no question for the worn costume";
    EXPECT_EQ(effects.back(), kSFX::LOCK);

    Slot(wardrobe, 502)->OnTouchSell();
    UIPopUp* question = OpenPopup();
    ASSERT_NE(question, nullptr);
    // 3 and 2 are the counts of 502 before and after one is sold, the same 2 that the answer
    // brings later.
    EXPECT_EQ(question->m_LabelText->text(),
              engine::format(TextManager::Instance()->GetBundleText(1047), 3, 2));
    EXPECT_TRUE(functions.m_Calls.empty()) << "nothing is sold before the confirm";
    // The confirm button is the last one in the list, so it is addressed from the end.
    Press(question, question->m_ButtonList.size() - 1);
    game->step(1);
    ASSERT_EQ(functions.m_Calls.size(), 1u);
    auto request = LastRequest();
    EXPECT_EQ(functions.m_Calls.back().m_Name, "shop");
    EXPECT_EQ(request["API_TYPE"], 2);
    EXPECT_EQ(request["ITEM_CODE"], 502);
    // The answer carries new totals and not differences: 502 goes from 3 to 2.
    Answer(R"({"ITEM": {"502": {"ITEM_CODE": 502, "QTY": 2}, "200": {"ITEM_CODE": 200, "QTY": 5}}})");
    EXPECT_EQ(DataManager::Instance().GetItemQty(502), 2);
}

TEST_F(WardrobeTest, WearingWaitsForTheAnswerAndARefusalChangesNothing) {
    PlayerFacts facts;
    facts.items = {{521, 1}};
    UIWardrobe* wardrobe = Open(facts);
    ASSERT_NE(wardrobe, nullptr);
    // Costume 521 is looked up on the second tab, which must be selected first because Slot
    // searches the panel's current list.
    wardrobe->SelectTab(wardrobe->m_ListTab.at(1));
    ASSERT_EQ(wardrobe->SelectedCharacter(), 2);
    UIWardrobeSlot* slot = Slot(wardrobe, 521);
    ASSERT_NE(slot, nullptr);
    slot->OnTouch();
    auto request = LastRequest();
    EXPECT_EQ(request["API_TYPE"], 4);
    EXPECT_EQ(request["INDEX"], 521);
    // The refusal leaves CLOTHES_INDEX at 0 and the slot on its owned mark, so nothing was changed
    // ahead of the answer.
    Fail();
    EXPECT_EQ(DataManager::Instance().GetUserData()->CLOTHES_INDEX, 0);
    EXPECT_TRUE(Shown(Slot(wardrobe, 521)->m_RootOfOwned));

    // The same slot takes a second touch after the refusal, which shows that a failed request does
    // not block it.
    Slot(wardrobe, 521)->OnTouch();
    Answer(R"({"CLOTHES_INDEX": 521})");
    EXPECT_EQ(DataManager::Instance().GetLocalData().LOBBY_CHAR_CODE, 2)
        << "the wearer becomes the lobby character";
    EXPECT_TRUE(Shown(Slot(wardrobe, 521)->m_RootOfWorn));
    EXPECT_TRUE(Shown(wardrobe->applyBtnEquipBaseBox));
}

TEST_F(WardrobeTest, ADateWithoutItsCostumeOffersThatCostume) {
    SetPlayer({});
    const DirectionData* date = nullptr;
    // The loop has no break, so the last special date with a condition is used; the assertion
    // below stops the test when the table holds none.
    for (const DirectionData& data : TableManager::Instance()->GetDirectionData())
        if (data.TYPE == DirectionData::kTYPE::Special && !data.IF.empty())
            date = &data;
    ASSERT_NE(date, nullptr);
    auto* button = engine::GameObject::create("Date")->addComponent<UISpecialButton>();
    button->dirData = date;
    button->OnTouch();
    game->step(1);
    UIWardrobePopup* popup = gm().GetObject<UIWardrobePopup>();
    ASSERT_NE(popup, nullptr);
    // The costume offered is the NEED_INDEX of the first condition, which is why the search skips
    // dates with an empty IF.
    EXPECT_EQ(popup->m_ShopData.INDEX, date->IF.front().NEED_INDEX);
    EXPECT_FALSE(popup->m_LabelOfName->text().empty());
    EXPECT_TRUE(entered.empty()) << "the date does not start without its costume";
}

}  // namespace
