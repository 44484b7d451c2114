/*
 * Runs the shop screen: it picks a section and tab, fills the matching grid with pooled slots, and
 * carries a purchase from the request to the opened goods mail. Tab changes end in ShowTab, which
 * returns the old slots to their pools, pops new ones for the listed rows and remembers the tab
 * for its section. Slots call back through m_Shop, to Purchase after the player confirms and to
 * Notify when they are sold out. Server answers arrive later, so their handlers look up the shop
 * or the mail again before using it.
 */
#include "game/screens/shop/ui_shop.h"

#include <algorithm>

#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/mail/ui_mail_popup.h"
#include "game/screens/shop/shop_rules.h"
#include "game/screens/shop/ui_rewarded_ad.h"
#include "game/screens/shop/ui_shop_slot.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/services/event_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {
constexpr int kPOOL_SIZE = 6;
}

void UIShop::Initialization() {
    SLayer::Initialization();
    PoolManager* pools = PoolManager::Instance();
    // Pools are shared and outlive the shop, so each is created only if its key is not there yet.
    if (!pools->HasKey<UIShopPackageSlot>())
        pools->Create<UIShopPackageSlot>(Constants::kPATH_UI_SHOP_PACKAGE_SLOT, kPOOL_SIZE);
    if (!pools->HasKey<UIShopCurrencySlot>())
        pools->Create<UIShopCurrencySlot>(Constants::kPATH_UI_SHOP_CURRENCY_SLOT, kPOOL_SIZE);
    if (!pools->HasKey<UIShopStoneSlot>())
        pools->Create<UIShopStoneSlot>(Constants::kPATH_UI_SHOP_STONE_SLOT, kPOOL_SIZE);
    LobbyFeedback::PlayEffect(kSFX::SHOP);
    engine::Weak<UIShop> self(this);
    // The ad button counts down by frame time, which can fall behind while the application is in
    // the background; on regaining focus it is computed again from server time. The handle is kept
    // for DisposeObject to unsubscribe.
    m_FocusSubscription = GameManager::OnApplicationFocusEvent.subscribe([self](bool focused) {
        UIShop* shop = self.get();
        if (focused && shop && shop->m_RewardedAd)
            shop->m_RewardedAd->UpdateRewardedAd();
    });
    m_IsPurchasing = false;
    ChangeShopType(kSHOP::CURRENCY);
}

void UIShop::Notify(EnumValue value) {
    // A value that is no kNOTIFY is ignored.
    const std::optional<kNOTIFY> notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    m_IsNoti = true;
    switch (*notify) {
        case kNOTIFY::ShowPackage:
            ChangeTab(kTAB::Package);
            break;
        case kNOTIFY::ShowItem:
            ChangeTab(kTAB::Currency);
            break;
        case kNOTIFY::RefreshPrice:
            for (UIShopBaseSlot* slot : m_ListOfSlot)
                slot->UpdatePrice();
            break;
        case kNOTIFY::UpdateSoldOut:
            // A sold-out slot calls Notify(UpdatePosition) from inside this loop. That only lays
            // out the grids again; a handler reached from here must not change m_ListOfSlot, or
            // the iteration breaks.
            for (UIShopBaseSlot* slot : m_ListOfSlot)
                slot->UpdateSoldOut();
            break;
        case kNOTIFY::UpdatePosition:
            Reposition();
            break;
        case kNOTIFY::RefreshTopBar:
            UpdateTopBar();
            break;
    }
    m_IsNoti = false;
}

void UIShop::ChangeShopType(kSHOP section) {
    shopType = section;
    const bool currency = section == kSHOP::CURRENCY;
    if (m_SpriteOfCurrencyButton)
        m_SpriteOfCurrencyButton->setSpriteName(currency ? "bt_select" : "bt_gray");
    if (m_SpriteOfStoneButton)
        m_SpriteOfStoneButton->setSpriteName(currency ? "bt_gray" : "bt_select");
    // Only the tab buttons of the chosen section stay visible. Index i holds the tab with value i
    // + 1, so m_Tabs[0] belongs to the kTAB of value 1.
    for (int i = 0; i < kTAB_COUNT; ++i)
        if (m_Tabs[i].m_Root)
            m_Tabs[i].m_Root->setActive(ShopRules::IsCurrencyTab(static_cast<kTAB>(i + 1)) == currency);
    UpdateTopBar();
    // Each section reopens on the tab it showed last.
    ShowTab(currency ? shopTab : stoneTab);
}

void UIShop::ChangeTab(kTAB tab) {
    const kSHOP section = ShopRules::IsCurrencyTab(tab) ? kSHOP::CURRENCY : kSHOP::STONE;
    // The tab is stored before the section changes, because ChangeShopType shows the stored one.
    // ChangeTab(Package) from the stone section sets shopTab first, then switches to CURRENCY and
    // shows Package.
    if (section == kSHOP::CURRENCY)
        shopTab = tab;
    else
        stoneTab = tab;
    ChangeShopType(section);
}

void UIShop::ShowTab(kTAB tab) {
    // The stone grid and slot are the default, shared by all tabs other than Package and Currency.
    engine::ui::Grid* grid = m_StoneGrid;
    const engine::TypeInfo* kind = &UIShopStoneSlot::staticType();
    if (tab == kTAB::Package) {
        grid = m_PackageGrid;
        kind = &UIShopPackageSlot::staticType();
    } else if (tab == kTAB::Currency) {
        grid = m_CurrencyGrid;
        kind = &UIShopCurrencySlot::staticType();
    }
    for (engine::ui::Grid* g : {m_PackageGrid, m_CurrencyGrid, m_StoneGrid})
        if (g)
            g->gameObject().setActive(g == grid);
    // The old slots go back first, so the new tab can reuse them and m_ListOfSlot holds the
    // current tab's slots only.
    ReturnSlots();
    PoolManager* pools = PoolManager::Instance();
    for (const ShopData& row : ShopRules::ListedRows(TableManager::Instance()->GetShopDatas(), tab)) {
        // The cast relies on all three kinds deriving from UIShopBaseSlot.
        auto* slot = static_cast<UIShopBaseSlot*>(pools->Pop(*kind, grid ? &grid->transform() : nullptr));
        if (!slot)
            break;
        // m_Shop must be set before UpdateUI, which ends in UpdateSoldOut; a sold-out slot
        // notifies the shop through this pointer.
        slot->m_Shop = this;
        m_ListOfSlot.push_back(slot);
        slot->UpdateUI(row);
    }
    m_Tab = tab;
    if (ShopRules::IsCurrencyTab(tab))
        shopTab = tab;
    else
        stoneTab = tab;
    Reposition();
    for (int i = 0; i < kTAB_COUNT; ++i) {
        const bool on = static_cast<kTAB>(i + 1) == tab;
        if (m_Tabs[i].m_Sprite)
            m_Tabs[i].m_Sprite->setSpriteName(on ? "tab_on" : "tab_off");
        if (m_Tabs[i].m_Label)
            m_Tabs[i].m_Label->setColor(on ? m_OnColor : m_OffColor);
    }
    EventLog::Instance().Emit({"shop-tab",
                               0,
                               {{"tab", std::string(engine::enumName(tab))},
                                {"slots", static_cast<std::int64_t>(m_ListOfSlot.size())}}});
}

void UIShop::Reposition() {
    // Hidden grids are skipped, so ShowTab must activate the right one first. The scroll view is
    // measured after the layout, and its position is reset on each call.
    for (engine::ui::Grid* g : {m_PackageGrid, m_CurrencyGrid, m_StoneGrid})
        if (g && g->gameObject().activeSelf())
            g->reposition();
    if (m_ScrollView) {
        m_ScrollView->updateBounds();
        m_ScrollView->resetPosition();
    }
}

void UIShop::UpdateTopBar() {
    const bool currency = shopType == kSHOP::CURRENCY;
    if (m_CurrencyTopBar.m_Root)
        m_CurrencyTopBar.m_Root->setActive(currency);
    if (m_StoneTopBar.m_Root)
        m_StoneTopBar.m_Root->setActive(!currency);
    for (TopBar* bar : {&m_CurrencyTopBar, &m_StoneTopBar})
        for (auto& [label, code] : bar->m_Labels)
            if (label)
                label->setText(std::to_string(DataManager::Instance().GetItemQty(code)));
}

void UIShop::OnTouchShop() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    ChangeShopType(kSHOP::CURRENCY);
}

void UIShop::OnTouchStone() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    ChangeShopType(kSHOP::STONE);
}

void UIShop::OnTouchTab(kTAB tab) {
    // This compares with the tab still on screen, so it must run before ShowTab overwrites m_Tab.
    // Package uses the background as it is; the other tabs mirror it with an x scale of -1.
    if (m_Background) {
        if (tab == kTAB::Package && (m_Tab != tab || m_IsNoti))
            m_Background->transform().setLocalScale({1, 1, 1});
        else if (tab != kTAB::Package && m_Tab != tab)
            m_Background->transform().setLocalScale({-1, 1, 0});
    }
    ShowTab(tab);
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
}

void UIShop::OnTouchPackageTab() {
    OnTouchTab(kTAB::Package);
}
void UIShop::OnTouchCurrencyGemTab() {
    OnTouchTab(kTAB::Currency);
}
void UIShop::OnTouchGiftTab() {
    OnTouchTab(kTAB::Gift);
}
void UIShop::OnTouchCostumeTab() {
    OnTouchTab(kTAB::Costume);
}
void UIShop::OnTouchStoneGemTab() {
    OnTouchTab(kTAB::StoneGem);
}

void UIShop::OnTouchOfferwall() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    // The callback captures nothing of the shop, so a reward is still reported after the shop has
    // closed.
    LobbyLinks::Get().m_ShowOfferwall([](int reward) {
        if (reward <= 0)
            return;
        EventManager::Instance()->OfferwallEvent(EventManager::kOFFERWALL_NAME::OFFERWALL_SDK);
        if (NetworkManager* network = NetworkManager::Instance())
            network->ReqOfferwall(std::string(engine::enumName(kOFFERWALL_TYPE::OFFERWALL_SDK)), reward);
    });
}

void UIShop::OnTouchViewChance() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (GameManager::IsBuilt(Constants::kPATH_UI_VIEW_CHANCE))
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_VIEW_CHANCE, nullptr);
}

void UIShop::Purchase(const ShopData& data) {
    NetworkManager* network = NetworkManager::Instance();
    // One purchase at a time: a second call is dropped until the first one is answered.
    if (!network || m_IsPurchasing)
        return;
    m_IsPurchasing = true;
    engine::Weak<UIShop> self(this);
    // The answer comes after this call has returned, when the reference to data may no longer be
    // valid, so the index is copied.
    const int index = data.INDEX;
    network->ReqPurchase(index, [self, index](bool isError) {
        UIShop* shop = self.get();
        if (!shop)
            return;
        // Cleared before the error check, so that a failed purchase does not block the next one.
        shop->m_IsPurchasing = false;
        if (isError)
            return;  // nothing was charged: the record keeps the server's counts
        LobbyFeedback::PlayEffect(kSFX::PURCHASE);
        LobbyFeedback::ShowToast(kTEXT_PURCHASED);
        EventLog::Instance().Emit({"shop-purchase", 0, {{"index", static_cast<std::int64_t>(index)}}});
        shop->Notify(kNOTIFY::UpdateSoldOut);
        shop->UpdateTopBar();
        shop->OpenNewestMail();
    });
}

void UIShop::OpenNewestMail() {
    const std::vector<MailData>* mails = DataManager::Instance().UserMailData();
    if (!mails || mails->empty())
        return;
    // The highest MAIL_ID is taken as the newest: of 3, 9 and 5 it picks 9.
    const MailData newest =
        *std::max_element(mails->begin(), mails->end(),
                          [](const MailData& a, const MailData& b) { return a.MAIL_ID < b.MAIL_ID; });
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    const std::int64_t id = newest.MAIL_ID;
    // Without an answer the mail stays unopened in the mailbox, its goods still there to collect.
    network->ReqOpenMail(&newest, [id] {
        // The mail is looked up again by its id, to show the record as it stands after the answer.
        // If it is no longer there, no popup opens.
        const MailData* mail = DataManager::Instance().GetMailData(id);
        if (!mail || !GameManager::IsBuilt(Constants::kPATH_UI_MAIL_POPUP))
            return;
        const MailData shown = *mail;
        GameManager::Instance()->Push<UIMailPopup>([shown](UIMailPopup* popup) { popup->UpdateUI(shown); },
                                                   Constants::kPATH_UI_MAIL_POPUP);
    });
}

void UIShop::ReturnSlots() {
    std::vector<SObject*> packages, currencies, stones;
    for (UIShopBaseSlot* slot : m_ListOfSlot) {
        // Each pool takes back its own kind, compared by exact type. Whatever is neither package
        // nor currency goes to the stone pool, so a new kind of slot needs its own branch here and
        // in ShowTab.
        if (&slot->type() == &UIShopPackageSlot::staticType())
            packages.push_back(slot);
        else if (&slot->type() == &UIShopCurrencySlot::staticType())
            currencies.push_back(slot);
        else
            stones.push_back(slot);
        slot->DisposeObject();
    }
    m_ListOfSlot.clear();
    PoolManager* pools = PoolManager::Instance();
    if (!packages.empty())
        pools->Push<UIShopPackageSlot>(packages);
    if (!currencies.empty())
        pools->Push<UIShopCurrencySlot>(currencies);
    if (!stones.empty())
        pools->Push<UIShopStoneSlot>(stones);
}

void UIShop::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    GameManager::Instance()->Pop(this);
}

void UIShop::DisposeObject() {
    // Unsubscribing comes first, so no focus event reaches a shop that is being taken down.
    GameManager::OnApplicationFocusEvent.unsubscribe(m_FocusSubscription);
    ReturnSlots();
    SLayer::DisposeObject();
}
