// The shop: every tab of both sections, one product bought and its goods mail collected, the product whose
// prerequisite was never bought sold out at the end of its grid, and the daily ad watched from the
// free-charging list (its reward granted once, the day's count up by one).
#include <memory>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/screens/mail/ui_mail_popup.h"
#include "game/screens/shop/shop_rules.h"
#include "game/screens/shop/ui_currency_sale_popup.h"
#include "game/screens/shop/ui_free_charging_popup.h"
#include "game/screens/shop/ui_rewarded_ad.h"
#include "game/screens/shop/ui_shop.h"
#include "game/screens/shop/ui_shop_slot.h"
#include "game/server/network_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {

using TourMoves::Live;
using kTAB = ShopData::kTAB;

constexpr int kBOUGHT = 901;        // a package anyone can afford after the prologue
// Ties two stops together: the first look at the shop needs this product sold out, and the
// purchase of the other one must put it on offer. The purchase therefore has to come later in the
// list.
constexpr int kNEEDS_BOUGHT = 906;  // offered only to who bought the one above

bool AtLobby(TourContext&, std::string& detail) {
    return TourMoves::Shows("UILobby", detail);
}

bool AtShop(TourContext&, std::string& detail) {
    return TourMoves::Shows("UIShop", detail);
}

// The stops below read code 200 as the gems and code 201 as the hints, always as a difference from
// an amount noted before the action.
int Qty(int code) {
    return DataManager::Instance().GetItemQty(code);
}

// Finds a slot by its product index and not by its place in the grid. Null means that the shop is
// not open or that the tab shown does not list the product.
UIShopBaseSlot* SlotOf(int index) {
    UIShop* shop = Live<UIShop>();
    if (!shop)
        return nullptr;
    for (UIShopBaseSlot* slot : shop->m_ListOfSlot)
        if (slot->GetData().INDEX == index)
            return slot;
    return nullptr;
}

// The tab shows every listed row of the table, each with its icon and price.
bool TabShows(kTAB tab, std::string& detail) {
    UIShop* shop = Live<UIShop>();
    if (!shop || shop->m_Tab != tab) {
        detail = "the shop does not show the " + std::string(engine::enumName(tab)) + " tab";
        return false;
    }
    // The expected number comes from the same table and listing rule as the shop, not from a fixed
    // count, so new products need no change here. With 8 listed rows, 7 slots fail.
    const size_t listed = ShopRules::ListedRows(TableManager::Instance()->GetShopDatas(), tab).size();
    // An empty listing fails too; otherwise a tab with no rows and no slots would count as shown.
    if (listed == 0 || shop->m_ListOfSlot.size() != listed) {
        detail = std::to_string(shop->m_ListOfSlot.size()) + " slots of " + std::to_string(listed) + " rows";
        return false;
    }
    for (UIShopBaseSlot* slot : shop->m_ListOfSlot) {
        if (!slot->m_LabelOfPrice || slot->m_LabelOfPrice->text().empty()) {
            detail = "product " + std::to_string(slot->GetData().INDEX) + " shows no price";
            return false;
        }
    }
    detail = std::to_string(listed) + " products";
    return true;
}

// Builds a stop that switches the tab and stays in the shop, with no leaving step, so these stops
// can be chained: each starts from the tab the one before it opened.
TourStop Tab(std::string name, std::string button, kTAB tab) {
    TourStop stop;
    stop.m_Screen = "UIShop/" + name;
    stop.m_Action = "press " + button;
    stop.m_Templates = {Constants::kPATH_UI_SHOP};
    stop.m_Ready = AtShop;
    stop.m_Act = [button](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIShop>(), button, detail);
    };
    stop.m_Check = [tab](TourContext&, std::string& detail) { return TabShows(tab, detail); };
    return stop;
}

// The yes/no popup's confirm button.
bool ConfirmPopup(std::string& detail) {
    UIPopUp* popup = engine::GameObject::findFirst<UIPopUp>(false);
    if (!popup) {
        detail = "no confirmation";
        return false;
    }
    // Only the last button is looked at, so a popup whose last entry lacks its button fails rather
    // than having another one pressed.
    if (popup->m_ButtonList.empty() || !popup->m_ButtonList.back()->m_Button) {
        detail = "the confirmation has no button";
        return false;
    }
    popup->m_ButtonList.back()->m_Button->click();  // the confirming one is the right, the last
    return true;
}

// The amounts before the purchase, and how far the check has come. The check runs over many calls,
// so the two flags keep the confirmation and the collecting from being done twice.
struct Purchase {
    int m_Gems = 0;
    int m_Hints = 0;
    int m_Bought = 0;
    bool m_Confirmed = false;
    bool m_Collected = false;
};

}  // namespace

std::vector<TourStop> ShopStops() {
    std::vector<TourStop> stops;

    // The banners of the lobby's arrival queue (the notice's interval has not passed: it is left out).
    auto banners = std::make_shared<std::vector<int>>();
    TourStop sale;
    sale.m_Screen = "UICurrencySalePopUp";
    sale.m_Action = "arrive in the lobby, pass each banner with the back key";
    sale.m_Templates = {Constants::kPATH_UI_CURRENCY_SALE_POP_UP};
    sale.m_Ready = AtLobby;
    sale.m_Act = [banners](TourContext&, std::string& detail) {
        UILobby* lobby = Live<UILobby>();
        if (!lobby) {
            detail = "no lobby";
            return false;
        }
        banners->clear();
        // Set before ShowLobbyPopup is called, so that the notice counts as just shown when the
        // queue is started.
        lobby->latestShowNoticeTime = engine::Time::realtimeSinceStartup();
        lobby->ShowLobbyPopup();
        return true;
    };
    sale.m_Check = [banners](TourContext& context, std::string& detail) {
        UICurrencySalePopUp* popup = Live<UICurrencySalePopUp>();
        // The current index is negative while no banner shows, so it is tested before it is used
        // to pick a row below.
        if (!popup || popup->Current() < 0) {
            detail = "no banner shows";
            return false;
        }
        const auto& rows = popup->Rows();
        const std::int64_t now = NetworkManager::Instance()->GetCurrentTime();
        if (!ShopRules::IsInPeriod(rows[popup->Current()], now) || popup->m_LabelOfTitle->text().empty()) {
            detail = "banner " + std::to_string(popup->Current()) + " is out of its period or has no title";
            return false;
        }
        // Notes each banner once, when the index differs from the last one noted, and waits for
        // another call before going on. While the same banner stays up nothing more is added.
        if (banners->empty() || banners->back() != popup->Current()) {
            banners->push_back(popup->Current());
            return false;  // drawn from the next frame
        }
        // While another row in its period follows, the banner is shot on frames such as 10, 30 and
        // 50 and passed with the back key on 20, 40 and 60, so the picture and the key never fall
        // on the same frame.
        if (ShopRules::NextSaleRow(rows, popup->Current() + 1, now) >= 0) {
            if (context.m_Frame % 20 == 10)
                context.m_Shoot("UICurrencySalePopUp (" + std::to_string(banners->size()) + ")");
            if (context.m_Frame % 20 == 0)
                TourMoves::Back();
            return false;
        }
        // Reached on the last banner. The number seen must equal the number of rows now in their
        // period: with 4 rows of which one has ended, 3 banners pass, and a skipped or repeated
        // one fails.
        int live = 0;
        for (const CurrencySaleData& row : rows)
            live += ShopRules::IsInPeriod(row, now) ? 1 : 0;
        detail = std::to_string(banners->size()) + " banners of " + std::to_string(rows.size()) +
                 " rows (the ended ones skipped)";
        return static_cast<int>(banners->size()) == live;
    };
    sale.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    sale.m_Left = AtLobby;
    stops.push_back(std::move(sale));

    TourStop open;
    open.m_Screen = "UIShop/Package";
    open.m_Action = "press the top bar's Ticket";
    open.m_Templates = {Constants::kPATH_UI_SHOP};
    open.m_Ready = AtLobby;
    open.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UITopBar>(), "Ticket", detail);
    };
    open.m_Check = [](TourContext&, std::string& detail) {
        if (!TabShows(kTAB::Package, detail))
            return false;
        UIShopBaseSlot* locked = SlotOf(kNEEDS_BOUGHT);
        // Both the rule and the picture are tested: the slot must count as not valid and its
        // sold-out root must be active.
        if (!locked || locked->IsValidProduct() || !locked->m_RootOfSoldOut->activeSelf()) {
            detail = "the product with an unbought prerequisite is offered";
            return false;
        }
        // The grid orders by name: the sold-out one comes last.
        for (UIShopBaseSlot* slot : Live<UIShop>()->m_ListOfSlot)
            if (slot != locked && slot->IsValidProduct() &&
                slot->CacheGameObject().name() > locked->CacheGameObject().name()) {
                detail = "product " + std::to_string(slot->GetData().INDEX) + " sorts after the sold-out one";
                return false;
            }
        // Added to the text TabShows has written, so the report has the number of products as
        // well.
        detail += ", product " + std::to_string(kNEEDS_BOUGHT) + " sold out at the end";
        return true;
    };
    stops.push_back(std::move(open));

    stops.push_back(Tab("Currency", "CurrencyTab", kTAB::Currency));
    stops.push_back(Tab("Gift", "StoneButton", kTAB::Gift));
    stops.push_back(Tab("Costume", "CostumeTab", kTAB::Costume));
    stops.push_back(Tab("StoneGem", "StoneGemTab", kTAB::StoneGem));
    // ShopButton names no tab, yet Currency is expected and not Package: it was the tab open
    // before StoneButton was pressed. Leaving presses PackageTab, because the purchase stop needs
    // that tab.
    TourStop back = Tab("Currency (remembered)", "ShopButton", kTAB::Currency);
    back.m_Action = "press ShopButton, then PackageTab";
    back.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIShop>(), "PackageTab", detail);
    };
    back.m_Left = [](TourContext&, std::string& detail) { return TabShows(kTAB::Package, detail); };
    stops.push_back(std::move(back));

    auto state = std::make_shared<Purchase>();
    TourStop buy;
    buy.m_Screen = "UIShop (buy)";
    buy.m_Action = "buy product " + std::to_string(kBOUGHT) + ", confirm, collect its mail";
    buy.m_Templates = {Constants::kPATH_UI_SHOP, Constants::kPATH_UI_MAIL_POPUP};
    buy.m_Ready = [](TourContext& context, std::string& detail) {
        return AtShop(context, detail) && TabShows(kTAB::Package, detail);
    };
    // The amounts are noted before the slot is touched. Only three values are given, so the two
    // flags go back to false from their defaults and a repeated action starts the check from its
    // beginning.
    buy.m_Act = [state](TourContext&, std::string& detail) {
        UIShopBaseSlot* slot = SlotOf(kBOUGHT);
        if (!slot) {
            detail = "no product " + std::to_string(kBOUGHT);
            return false;
        }
        *state = {Qty(200), Qty(201), DataManager::Instance().GetPurchaseHistory().Count(kBOUGHT)};
        slot->OnTouchPurcase();
        return true;
    };
    buy.m_Check = [state](TourContext& context, std::string& detail) {
        // The check moves in stages, one per call: confirm the popup, test the charge and collect
        // the mail, then test the goods. Each stage sets its flag and returns false, so the next
        // one sees the screens after they have changed.
        if (!state->m_Confirmed) {
            if (!ConfirmPopup(detail))
                return false;
            state->m_Confirmed = true;
            return false;
        }
        UIMailPopup* mail = Live<UIMailPopup>();
        if (!state->m_Collected) {
            if (!mail || !mail->HasSomethingToObtain()) {
                detail = "the goods mail did not open";
                return false;
            }
            const ShopData* row = TableManager::Instance()->GetShopData(kBOUGHT);
            // The charge and the history are tested before the mail is touched, apart from the
            // goods. With 500 gems and a price of 300 exactly 200 must be left, and a count of 0
            // must have become 1.
            if (Qty(200) != state->m_Gems - row->PAYMENT.QTY ||
                DataManager::Instance().GetPurchaseHistory().Count(kBOUGHT) != state->m_Bought + 1) {
                detail = "the record does not show the charge and the purchase";
                return false;
            }
            if (context.m_Shoot)
                context.m_Shoot("UIMailPopup (goods)");
            // Comes after the picture, which should show the mail with its goods still in it.
            mail->OnTouch();
            state->m_Collected = true;
            return false;
        }
        // The 5 hints are counted from the amount before the purchase: 3 hints must now be 8. The
        // flag is already set, so later calls only repeat this test and do not collect again.
        if (Qty(201) != state->m_Hints + 5) {
            detail = "hints " + std::to_string(Qty(201)) + ", expected " + std::to_string(state->m_Hints + 5);
            return false;
        }
        UIShopBaseSlot* unlocked = SlotOf(kNEEDS_BOUGHT);
        if (!unlocked || !unlocked->IsValidProduct()) {
            detail = "the product needing " + std::to_string(kBOUGHT) + " is still sold out";
            return false;
        }
        detail = "charged " + std::to_string(state->m_Gems - Qty(200)) +
                 " gems, 5 hints collected, product " + std::to_string(kNEEDS_BOUGHT) + " offered now";
        return true;
    };
    buy.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();  // the item popup or the mail popup, then the shop
        return true;
    };
    // The number of popups still open is not fixed, so the back key is sent again on each 30th
    // frame until the lobby shows. The lobby test comes first, so no key is sent once it is there.
    buy.m_Left = [](TourContext& context, std::string& detail) {
        if (AtLobby(context, detail))
            return true;
        if (context.m_Frame % 30 == 0)
            TourMoves::Back();
        return false;
    };
    stops.push_back(std::move(buy));

    // The first number is the gems and the second the day's ad count, both noted before the list
    // is opened, for comparison after the ad.
    auto before = std::make_shared<std::pair<int, int>>();
    TourStop ad;
    ad.m_Screen = "UIFreeChargingPopup";
    ad.m_Action = "press OfferwallButton, then RewardedAdButton, watch the ad";
    ad.m_Templates = {Constants::kPATH_UI_FREE_CHARGING_POPUP};
    ad.m_Ready = AtLobby;
    ad.m_Act = [before](TourContext&, std::string& detail) {
        const UserData* user = DataManager::Instance().GetUserData();
        *before = {Qty(200), user ? user->AD.SHOP_AD_COUNT : 0};
        return TourMoves::Press(Live<UILobby>(), "OfferwallButton", detail);
    };
    // Held through shared pointers because the check is called many times: the ad button is
    // touched once, and the overlay is shot once, on the first call that finds it.
    auto pressed = std::make_shared<bool>(false);
    auto shot = std::make_shared<bool>(false);
    ad.m_Check = [before, pressed, shot](TourContext& context, std::string& detail) {
        UIFreeChargingPopup* popup = Live<UIFreeChargingPopup>();
        if (!popup) {
            detail = "the free-charging list did not open";
            return false;
        }
        if (!*pressed) {
            *pressed = true;
            context.m_Shoot("UIFreeChargingPopup");
            popup->m_RewardedAd->OnTouch();
            return false;
        }
        // The overlay is looked up again on each call, as its presence tells whether the ad is
        // still running. It is missing both before the ad appears and after it ends, so its
        // absence alone proves nothing.
        engine::GameObject* root = engine::GameObject::findWithTag("UIRoot");
        engine::GameObject* card = root ? root->findChild("AdOverlay") : nullptr;
        if (card && !*shot) {
            *shot = true;
            context.m_Shoot("AdOverlay");
        }
        const UserData* user = DataManager::Instance().GetUserData();
        const int reward = TableManager::Instance()->GetValue(Constants::kVALUE_DAILY_SHOP_AD_REWARD);
        // The ad is over only when the overlay is gone, the button no longer waits and the day's
        // count is one higher. Until all of these hold the stop keeps waiting, with this text as
        // its reason.
        if (card || popup->m_RewardedAd->IsWaiting() || !user ||
            user->AD.SHOP_AD_COUNT != before->second + 1) {
            detail = "the ad did not end with its reward";
            return false;
        }
        // An exact comparison, so a reward granted twice fails as well as one not granted: with
        // 100 gems and a reward of 20 only 120 passes, not 100 or 140.
        if (Qty(200) != before->first + reward) {
            detail =
                "gems " + std::to_string(Qty(200)) + ", expected " + std::to_string(before->first + reward);
            return false;
        }
        detail = "+" + std::to_string(reward) + " gems once, ads today " +
                 std::to_string(user->AD.SHOP_AD_COUNT) + ", the button counts down " +
                 popup->m_RewardedAd->m_LabelOfAds->text();
        return true;
    };
    ad.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    ad.m_Left = AtLobby;
    stops.push_back(std::move(ad));
    return stops;
}
