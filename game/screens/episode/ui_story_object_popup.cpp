/*
 * Shows a story object with its amount and price, and buys it on touch. UpdateUI has to run first,
 * because it stores the object code that OnTouchPurchase uses to find the shop entry again. The
 * popup closes when the purchase is answered, and stays open if the player cannot pay.
 */
#include "game/screens/episode/ui_story_object_popup.h"

#include <string>

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/server/network_manager.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

void UIStoryObjectPopup::UpdateUI(int needIndex, int needQty) {
    m_Data = {needIndex, needQty};
    const PayData& data = m_Data;
    SpriteManager::Instance()->UpdateItem(m_SpriteOfObject, data.NEED_INDEX);
    if (m_LabelOfQty)
        m_LabelOfQty->setText(std::to_string(data.NEED_QTY));
    if (m_LabelOfName)
        m_LabelOfName->setText(TextManager::Instance()->GetBundleText(data.NEED_INDEX));
    // Without a shop entry the price widgets are left as they are, and OnTouchPurchase returns
    // without a request.
    if (const ShopData* shop = TableManager::Instance()->GetShopData(data.NEED_INDEX)) {
        SpriteManager::Instance()->UpdateItem(m_SpriteOfPrice, shop->PAYMENT.ITEM_CODE);
        if (m_LabelOfPrice)
            m_LabelOfPrice->setText(std::to_string(shop->PAYMENT.QTY));
    }
}

void UIStoryObjectPopup::OnTouchPurchase() {
    const ShopData* shop = TableManager::Instance()->GetShopData(m_Data.NEED_INDEX);
    NetworkManager* network = NetworkManager::Instance();
    if (!shop || !network)
        return;
    // The price is checked before anything is sent: with a price of 30 and 20 held, the lock sound
    // plays and no request is made.
    if (!DataManager::Instance().HasItemQty(shop->PAYMENT.ITEM_CODE, shop->PAYMENT.QTY, true)) {
        LobbyFeedback::PlayEffect(kSFX::LOCK);
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::PURCHASE);
    engine::Weak<UIStoryObjectPopup> self(this);
    network->ReqPurchase(shop->INDEX, [self] {
        if (UIStoryObjectPopup* popup = self.get())
            popup->Close();
    });
}

void UIStoryObjectPopup::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    Close();
}

void UIStoryObjectPopup::Close() {
    GameManager::Instance()->Pop(this);
}
