/*
 * Draws one product and handles the touch that buys it, with small differences between package,
 * currency and stone slots. UpdateUI copies the row into m_Data and draws from it; UpdatePrice and
 * UpdateSoldOut can later redraw their part from the same copy. A touch checks the sold-out state
 * and the player's stock, asks for confirmation and passes the product to the shop's Purchase.
 * DisposeObject drops the row and the shop pointer, so a pooled slot carries nothing over to its
 * next product.
 */
#include "game/screens/shop/ui_shop_slot.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_toast.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/shop/shop_clock.h"
#include "game/screens/shop/shop_rules.h"
#include "game/screens/shop/ui_shop.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {
std::string Text(int code) {
    return TextManager::Instance()->GetBundleText(code);
}

// A toast whose bundle text takes an argument.
void ShowToastText(int code, const std::string& text) {
    // The observer gets the code even when the pool has no toast to show.
    if (LobbyFeedback::s_ToastObserver)
        LobbyFeedback::s_ToastObserver(code);
    if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
        toast->Show(text, nullptr, 0);
}

bool HasReward(const ShopData& data, int itemCode) {
    return std::any_of(data.REWARD.begin(), data.REWARD.end(),
                       [itemCode](const ItemQtyData& r) { return r.ITEM_CODE == itemCode; });
}
}  // namespace

void UIShopBaseSlot::UpdateUI(const ShopData& data) {
    // Stored first, because the name, label, icon and price steps below all read m_Data.
    m_Data = data;
    Show();
    CacheGameObject().setName(SortName());
    if (m_LabelOfNoAds)
        m_LabelOfNoAds->gameObject().setActive(IsNoAdsShown());
    UpdateIcon();
    UpdatePrice();
    if (m_LabelOfButton)
        m_LabelOfButton->setText(Text(kTEXT_BUY));
    if (m_LabelOfName)
        m_LabelOfName->setText(Text(data.INDEX));
    if (m_LabelOfDesc)
        m_LabelOfDesc->setText(Text(data.ITEM_DESC));
    // Last, because a sold-out product replaces the object name set above.
    UpdateSoldOut();
}

std::string UIShopBaseSlot::SortName() const {
    return std::to_string(m_Data.SORT_ORDER);
}

bool UIShopBaseSlot::IsNoAdsShown() const {
    const ServerData* status = DataManager::Instance().GetServerData();
    // Missing server data counts as no review, so the label then depends on the rewards alone.
    const bool review = status && status->REVIEW_VERSION == kREVIEW_VERSION_NO_ADS_HIDDEN;
    return HasReward(m_Data, kITEM_AD_REMOVE) && !review;
}

void UIShopBaseSlot::UpdatePrice() {
    if (m_SpriteOfPayment) {
        m_SpriteOfPayment->setSpriteName({});  // another atlas may follow: no lookup of the old name
        SpriteManager::Instance()->UpdateItem(m_SpriteOfPayment, m_Data.PAYMENT.ITEM_CODE, false, 40);
    }
    if (m_LabelOfPrice)
        m_LabelOfPrice->setText(std::to_string(m_Data.PAYMENT.QTY));
}

void UIShopBaseSlot::UpdateIcon() {
    if (!m_SpriteOfIcon)
        return;
    SpriteManager::Instance()->UpdateShopIcon(m_SpriteOfIcon, m_Data.INDEX, m_Data.IS_LOCALIZATION);
    SpriteManager::UpdateMaxSize(m_SpriteOfIcon, m_IconSize);
}

std::string UIShopBaseSlot::PurchaseStr() const {
    return engine::format(Text(kTEXT_CONFIRM), m_Data.PAYMENT.QTY, Text(m_Data.INDEX));
}

void UIShopBaseSlot::UpdateSoldOut() {
    const PurchaseHistory& history = DataManager::Instance().GetPurchaseHistory();
    m_IsSoldOut = ShopRules::IsSoldOut(m_Data, history, ShopServerTime(), ShopZoneOffset());
    if (m_RootOfSoldOut)
        m_RootOfSoldOut->setActive(m_IsSoldOut);
    UpdateMaxPurchaseCount();
    if (!m_IsSoldOut)
        return;
    // This replaces the sort name. In a plain text comparison "S" comes after the digits, so the
    // name falls behind those of products still on sale.
    CacheGameObject().setName("SOLD_OUT");
    if (m_Shop)
        m_Shop->Notify(UIShop::kNOTIFY::UpdatePosition);
}

void UIShopBaseSlot::UpdateMaxPurchaseCount() {
    if (!m_LabelOfPurchaseCount)
        return;
    const ShopRules::CountLabel count = ShopRules::PurchaseCount(
        m_Data, DataManager::Instance().GetPurchaseHistory(), ShopServerTime(), ShopZoneOffset());
    // A text code of 0 means there is no count to show, and the label is hidden.
    m_LabelOfPurchaseCount->gameObject().setActive(count.m_TextCode != 0);
    if (count.m_TextCode != 0)
        m_LabelOfPurchaseCount->setText(engine::format(Text(count.m_TextCode), count.m_Count, count.m_Max));
}

void UIShopBaseSlot::OnTouchPurcase() {
    if (m_IsSoldOut || (m_Shop && m_Shop->IsPurchasing()))
        return;
    const int code = m_Data.PAYMENT.ITEM_CODE;
    // Holding exactly the price is enough: 100 held pays for 100, while 99 ends in the shortage
    // branch.
    if (DataManager::Instance().GetItemQty(code) < m_Data.PAYMENT.QTY) {
        const int toast = ShopRules::ShortageToast(code);
        // 0 means there is no shortage text for this item; the touch ends with a log entry only.
        if (toast == 0) {
            engine::logWarning(engine::format("Not support ITEM_CODE : {0}", code));
            return;
        }
        if (ShopRules::IsStone(code)) {
            ShowToastText(toast, engine::format(Text(toast), Text(code)));
            return;
        }
        LobbyFeedback::ShowToast(toast);
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    // The question can stay open while the slot goes back to the pool, where DisposeObject empties
    // m_Data and m_Shop. The popup therefore gets a copy of the product and a weak pointer to the
    // shop.
    engine::Weak<UIShop> shop(m_Shop);
    const ShopData data = m_Data;
    auto buy = [shop, data] {
        if (UIShop* live = shop.get())
            live->Purchase(data);
    };
    if (UIPopUp* popup = PopupManager::Instance()->ShowYesNoPopup(PurchaseStr(), buy, nullptr))
        popup->RightButtonBundleSetting(kTEXT_BUY, 1, buy);
}

void UIShopBaseSlot::DisposeObject() {
    m_Data = {};
    m_IsSoldOut = false;
    m_Shop = nullptr;
}

// Package cards: the no-ads label moves down under the purchase count when the product has a total limit.

void UIShopPackageSlot::UpdateUI(const ShopData& data) {
    if (m_LabelOfNoAds) {
        engine::Transform& t = m_LabelOfNoAds->gameObject().transform();
        // The original height is read only once, because slots are reused. With a start of 100 and
        // a shift of 30, a limited product puts the label at 70, the next unlimited one at 100
        // again; reading it each time would let the shifts add up.
        if (!m_HasNoAdsY) {
            m_NoAdsY = t.localPosition().y;
            m_HasNoAdsY = true;
        }
        engine::Vec3 at = t.localPosition();
        at.y = data.MAX_PURCHASE > 0 ? m_NoAdsY - m_MaxPurchaseHeight : m_NoAdsY;
        t.setLocalPosition(at);
    }
    UIShopBaseSlot::UpdateUI(data);
}

// Currency cards sort by six-digit names; their no-ads label is for bundles only.

std::string UIShopCurrencySlot::SortName() const {
    char name[16];
    // Zero padding makes text order match number order: 9 and 10 become "000009" and "000010",
    // while unpadded "10" would sort before "9".
    std::snprintf(name, sizeof(name), "%06d", m_Data.SORT_ORDER);
    return name;
}

bool UIShopCurrencySlot::IsNoAdsShown() const {
    // A product whose single reward is the ad removal gets no label; it takes at least two
    // rewards.
    return m_Data.REWARD.size() > 1 && UIShopBaseSlot::IsNoAdsShown();
}

// Stone rows name the payment item in their question.

std::string UIShopStoneSlot::PurchaseStr() const {
    // The arguments are item name, quantity, product name, where the base question takes quantity
    // and product name; the bundle text must use the same order.
    return engine::format(Text(kTEXT_STONE_CONFIRM), Text(m_Data.PAYMENT.ITEM_CODE), m_Data.PAYMENT.QTY,
                          Text(m_Data.INDEX));
}

bool UIShopStoneSlot::IsNoAdsShown() const {
    return m_Data.REWARD.size() > 1 && UIShopBaseSlot::IsNoAdsShown();
}
