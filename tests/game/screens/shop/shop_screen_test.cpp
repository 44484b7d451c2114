// The shop, its ad button and its popups on the screen stack against a scripted server.
#include <gtest/gtest.h>

#include "engine/ui/label.h"

#include "game/screens/mail/mail_screens.h"
#include "game/screens/mail/ui_mail_popup.h"
#include "game/screens/shop/shop_rules.h"
#include "game/screens/shop/shop_templates.h"
#include "game/screens/shop/ui_currency_sale_popup.h"
#include "game/screens/shop/ui_rewarded_ad.h"
#include "game/screens/shop/ui_shop.h"
#include "game/screens/shop/ui_shop_slot.h"
#include "game/shop/ad_manager.h"
#include "sdk/ads/simulated_ad_network.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

using kTAB = ShopData::kTAB;

struct ShopScreenTest : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        MailScreens::Install();
        RegisterShopTemplates();
    }
    // Disposes the ad manager before the base fixture is torn down. AdButtonTest gives the manager
    // a raw pointer to its ad network; TearDown runs before the fixture's members are destroyed,
    // so the network still exists at this point. Tests that never created a manager skip the step.
    void TearDown() override {
        if (AdManager::HasInstance())
            AdManager::Instance()->DisposeObject();
        ScreenFixture::TearDown();
    }
    // The player's record with these items, and more of the record's members (answer form).
    void SetRecord(std::vector<std::pair<int, int>> items, const std::string& more = "{}") {
        PlayerFacts facts;
        facts.items = std::move(items);
        SetPlayer(facts);
        auto node = engine::json::parse(more);
        // A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_TRUE(node);
        // Goes on top of the player set above, so the order matters: the extra members are merged
        // into a record that already holds the items.
        DataManager::Instance().ApplyPartialUpdate(*node);
    }
    UIShop* OpenShop() {
        gm().Push<UIShop>(Constants::kPATH_UI_SHOP);
        // Runs one frame before the shop is handed out, so the tests look at it after its first
        // step.
        game->step(1);
        return gm().GetObject<UIShop>();
    }
    // Searches the slots of the tab now shown and gives null for a product that is not on it. Look
    // a slot up again after a tab change or a purchase instead of keeping the pointer.
    UIShopBaseSlot* Slot(UIShop* shop, int index) {
        for (UIShopBaseSlot* slot : shop->m_ListOfSlot)
            if (slot->GetData().INDEX == index)
                return slot;
        return nullptr;
    }
    // Counts from the start of the test, since the list of calls is not cleared here; a test that
    // expects one more call has to compare with the earlier count.
    size_t Calls(const std::string& name) {
        return std::count_if(functions.m_Calls.begin(), functions.m_Calls.end(),
                             [&](const auto& call) { return call.m_Name == name; });
    }
};

TEST_F(ShopScreenTest, EachSectionRemembersItsLastTab) {
    SetRecord({{200, 50}});
    UIShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->m_Tab, kTAB::Package);
    shop->Notify(UIShop::kNOTIFY::ShowItem);
    EXPECT_EQ(shop->m_Tab, kTAB::Currency);
    EXPECT_EQ(shop->shopType, UIShop::kSHOP::CURRENCY);
    shop->OnTouchStone();
    EXPECT_EQ(shop->m_Tab, kTAB::Gift) << "the stone section opens on Gift the first time";
    EXPECT_TRUE(shop->m_StoneTopBar.m_Root->activeSelf());
    EXPECT_FALSE(shop->m_CurrencyTopBar.m_Root->activeSelf());
    // Leaves the stone section on Costume, a tab other than its first one, so that coming back
    // below tells a remembered tab from the Gift default.
    shop->OnTouchCostumeTab();
    shop->OnTouchShop();
    EXPECT_EQ(shop->m_Tab, kTAB::Currency) << "the currency section's last tab";
    shop->OnTouchStone();
    EXPECT_EQ(shop->m_Tab, kTAB::Costume) << "and the stone section's";
    // One slot for each listed row: slots left over from the tabs shown before would make the list
    // longer.
    EXPECT_EQ(shop->m_ListOfSlot.size(),
              ShopRules::ListedRows(TableManager::Instance()->GetShopDatas(), kTAB::Costume).size());
}

TEST_F(ShopScreenTest, AProductWithAnUnboughtPrerequisiteIsSoldOutAndSortsLast) {
    SetRecord({{200, 50}});
    UIShop* shop = OpenShop();
    UIShopBaseSlot* locked = Slot(shop, 906);
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->IsValidProduct());
    EXPECT_TRUE(locked->m_RootOfSoldOut->activeSelf());
    for (UIShopBaseSlot* slot : shop->m_ListOfSlot) {
        if (slot != locked) {
            // The place in the list is read from the object names, which are compared as text:
            // each other slot's name has to come before the locked one's.
            EXPECT_LT(slot->CacheGameObject().name(), locked->CacheGameObject().name());
        }
    }
    // Taken just before the touch, so the check below covers what the touch sends and not what
    // opening the shop may have sent.
    const size_t calls = functions.m_Calls.size();
    locked->OnTouchPurcase();
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(functions.m_Calls.size(), calls);
}

// Product 901 costs 20 gems, 402 costs 5 sea glass (196), 905 costs a ticket (not a currency the shop asks
// for).
TEST_F(ShopScreenTest, ExactlyEnoughAsksToBuyAndOneShortToastsThatCurrency) {
    // Each priced product is tried with exactly its price and with one less: 20 gems ask, 19
    // toast. Product 905 has neither popup nor toast when the ticket is missing, hence asks is
    // false and toast is 0.
    struct Case {
        int product;
        kTAB tab;
        int item;
        int held;
        bool asks;
        int toast;
    } cases[] = {{901, kTAB::Package, 200, 20, true, 0},
                 {901, kTAB::Package, 200, 19, false, ShopRules::kTEXT_SHORT_CASH},
                 {402, kTAB::Gift, 196, 5, true, 0},
                 {402, kTAB::Gift, 196, 4, false, ShopRules::kTEXT_SHORT_STONE},
                 {905, kTAB::Package, 211, 0, false, 0}};
    for (const Case& c : cases) {
        SetRecord({{c.item, c.held}});
        // Toasts pile up over the cases, and the check below compares the whole list.
        toasts.clear();
        UIShop* shop = OpenShop();
        shop->ChangeTab(c.tab);
        UIShopBaseSlot* slot = Slot(shop, c.product);
        ASSERT_NE(slot, nullptr) << c.product;
        slot->OnTouchPurcase();
        UIPopUp* popup = OpenPopup();
        EXPECT_EQ(popup != nullptr, c.asks) << c.product << " with " << c.held;
        if (popup)
            Press(popup, 0);  // cancel: nothing is sent
        EXPECT_EQ(toasts, c.toast ? std::vector<int>{c.toast} : std::vector<int>{}) << c.product;
        EXPECT_TRUE(functions.m_Calls.empty());
        // Closes the shop and lets two frames pass, so the next case opens a new one against its
        // own record.
        gm().Pop<UIShop>();
        game->step(2);
    }
}

TEST_F(ShopScreenTest, ABoughtProductOpensItsGoodsMailAndAFailedOneChangesNothing) {
    SetRecord({{200, 30}});
    UIShop* shop = OpenShop();
    Slot(shop, 901)->OnTouchPurcase();
    Press(OpenPopup(), 1);
    game->step(2);
    ASSERT_EQ(functions.m_Calls.back().m_Name, "shop");
    EXPECT_EQ(LastRequest()["INDEX"], 901);
    // The failed call must leave the shop as it was before the touch: the 30 gems untouched and
    // the purchasing state ended, because the same slot buys again below.
    Fail();
    EXPECT_EQ(DataManager::Instance().GetItemQty(200), 30) << "no currency spent on the client";
    EXPECT_FALSE(shop->IsPurchasing()) << "the shop can be used again";
    EXPECT_TRUE(toasts.empty());

    Slot(shop, 901)->OnTouchPurcase();
    Press(OpenPopup(), 1);
    game->step(2);
    // One answer carries all that follows: 10 gems are left of 30 after a price of 20, the
    // purchase of 901 unlocks 906, and mail 7 brings the goods.
    Answer(R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 10}},
               "PURCHASE": {"901": {"2000000": "P1"}},
               "MAIL": {"7": {"MAIL_ID": 7, "REWARD": [{"ITEM_CODE": 201, "QTY": 5}]}}})");
    EXPECT_EQ(toasts, std::vector<int>{UIShop::kTEXT_PURCHASED});
    EXPECT_TRUE(Slot(shop, 906)->IsValidProduct()) << "its prerequisite is bought now";
    ASSERT_EQ(functions.m_Calls.back().m_Name, "mail") << "the newest mail is opened";
    EXPECT_EQ(LastRequest()["MAIL_ID"], "7");
    // This answer holds only the opening time. The reward the popup offers comes from the mail in
    // the answer before, so the update must merge into that mail and not replace it.
    Answer(R"({"MAIL": {"7": {"OPEN_DT": 2000001}}})");
    UIMailPopup* mail = gm().GetObject<UIMailPopup>();
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->HasSomethingToObtain());
}

// Adds a simulated ad network whose outcomes are scripted in the order the ads are loaded. The
// outcomes are queued before the manager is initialized, so that its first load already finds
// them.
struct AdButtonTest : ShopScreenTest {
    void SetUp() override {
        ShopScreenTest::SetUp();
        sdk::SimulatedAdNetwork::Settings settings;
        settings.m_LoadFrames = 2;
        settings.m_WatchFrames = 3;
        ads = std::make_unique<sdk::SimulatedAdNetwork>(settings);
        // The first ad loaded is closed early; the next load fails; later ones are watched.
        ads->script(sdk::AdKind::Rewarded, sdk::AdOutcome::Cancel);
        ads->script(sdk::AdKind::Rewarded, sdk::AdOutcome::LoadFailure);
        AdManager::Instance()->Initialization(ads.get(), {"", "", "rewarded"}, "key");
        // Loading takes 2 frames, so after 5 the first ad is ready before a test touches the
        // button.
        game->step(5);
    }
    std::unique_ptr<sdk::SimulatedAdNetwork> ads;
};

TEST_F(AdButtonTest, AnAdClosedEarlyGrantsNothingAndAWatchedOneAsksTheServerOnce) {
    SetRecord({});
    UIShop* shop = OpenShop();
    UIRewardedAd* button = shop->m_RewardedAd;
    ASSERT_NE(button, nullptr);
    // Uses up the first scripted ad. Closed early, it must end the waiting state without a call to
    // the server, or the button could not be touched again.
    button->OnTouch();
    game->step(20);
    EXPECT_EQ(Calls("shop"), 0u);
    EXPECT_FALSE(button->IsWaiting());

    button->OnTouch();  // before the reload a second later: this request loads, and the load fails
    game->step(20);
    EXPECT_EQ(toasts.back(), UIRewardedAd::kTEXT_NO_AD);
    EXPECT_EQ(Calls("shop"), 0u);

    game->step(80);  // the next ad has loaded
    button->OnTouch();
    game->step(20);
    ASSERT_EQ(Calls("shop"), 1u);
    EXPECT_EQ(LastRequest()["API_TYPE"], 3);
    // 300'500 ms is 300 whole seconds, shown as 05:00. The extra half second keeps the label from
    // dropping to 04:59 if a little time passes before it is read.
    const std::int64_t next = network->GetCurrentTime() + 300'500;
    Answer(R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 5}}, "AD": {"SHOP_AD_EDDT": )" +
           std::to_string(next) + R"(, "SHOP_AD_COUNT": 1}})");
    EXPECT_TRUE(button->m_IsCheckAdDT);
    EXPECT_EQ(button->m_LabelOfAds->text(), "05:00");
    EXPECT_FALSE(button->m_RootOfAdAlarm->activeSelf());
    // The touch during the countdown gets the lock sound, and the count of shop calls stays at 1.
    button->OnTouch();
    EXPECT_EQ(effects.back(), kSFX::LOCK) << "counting down";
    EXPECT_EQ(Calls("shop"), 1u);
}

TEST_F(AdButtonTest, TheDaysLastAdReachedOnlyLocks) {
    // The end time of 0 rules out a countdown, so the lock below can only come from the five ads
    // already counted.
    SetRecord({}, R"({"AD": {"SHOP_AD_EDDT": 0, "SHOP_AD_COUNT": 5}})");
    UIShop* shop = OpenShop();
    UIRewardedAd* button = shop->m_RewardedAd;
    EXPECT_FALSE(button->m_IsCheckAdDT);
    EXPECT_FALSE(button->m_LabelOfAds->text().empty()) << "the reward text";
    button->OnTouch();
    // As many frames as a full ad gets in the test above, so an ad started by mistake would show
    // up in the count.
    game->step(20);
    EXPECT_EQ(effects.back(), kSFX::LOCK);
    EXPECT_EQ(ads->shownCount(sdk::AdKind::Rewarded), 0);
}

TEST_F(ShopScreenTest, TheBannersShowOnlyTheRowsInTheirPeriodThenClose) {
    SetRecord({});
    // 2026-01-01 00:00 UTC: the demo table's current banners are in their periods, the old one is not.
    DataManager::Instance().SetServerDT(1767225600000);
    bool closed = false;
    gm().Push<UICurrencySalePopUp>(Constants::kPATH_UI_CURRENCY_SALE_POP_UP, [&closed] { closed = true; });
    game->step(1);
    UICurrencySalePopUp* sale = gm().GetObject<UICurrencySalePopUp>();
    ASSERT_NE(sale, nullptr);
    std::vector<int> shown;
    // The back key moves to the next live banner, and Current turns negative after the last one.
    // The guard stops the loop after 10 rounds, so a popup that never ends fails the test and does
    // not hang it.
    for (int guard = 0; guard < 10 && sale->Current() >= 0; ++guard) {
        shown.push_back(sale->Current());
        EXPECT_FALSE(sale->m_LabelOfTitle->text().empty());
        sale->OnEscapeEvent();
    }
    game->step(2);
    const auto& rows = TableManager::Instance()->GetCurrencySaleData();
    // The expected rows come from the whole table and the same network clock, in table order, so a
    // skipped, repeated or misplaced banner makes the lists differ.
    std::vector<int> live;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (ShopRules::IsInPeriod(rows[i], network->GetCurrentTime()))
            live.push_back(i);
    EXPECT_EQ(shown, live);
    EXPECT_LT(live.size(), rows.size()) << "the demo table has an ended banner";
    EXPECT_TRUE(closed);
}

}  // namespace
