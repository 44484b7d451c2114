/*
 * Fills a popup with an icon, a message and a quantity, and closes it either on its own or on the
 * way to the shop's package view.
 */
#include "game/screens/shop/ui_stone_popup.h"

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/shop/ui_shop.h"
#include "game/tables/constants.h"

void UIStonePopup::UpdateUI(const PayData& data, const std::string& message) {
    if (m_SpriteOfIcon) {
        m_SpriteOfIcon->setSpriteName({});  // another atlas may follow: no lookup of the old name
        SpriteManager::Instance()->UpdateItem(m_SpriteOfIcon, data.NEED_INDEX, false, 120);
    }
    if (m_LabelOfMessage)
        m_LabelOfMessage->setText(message);
    if (m_LabelOfQty)
        m_LabelOfQty->setText(std::string("x").append(std::to_string(data.NEED_QTY)));
}

void UIStonePopup::OnTouchToShop() {
    LobbyFeedback::PlayEffect(kSFX::PURCHASE);
    GameManager* gm = GameManager::Instance();
    // No member is read after this pop, only the local gm. A shop that already exists is shown and
    // notified; otherwise one is pushed, and its callback sends the same notification.
    gm->Pop(this);
    if (UIShop* shop = gm->GetObject<UIShop>()) {
        shop->Show();
        shop->Notify(UIShop::kNOTIFY::ShowPackage);
        return;
    }
    gm->Push<UIShop>([](UIShop* shop) { shop->Notify(UIShop::kNOTIFY::ShowPackage); },
                     Constants::kPATH_UI_SHOP);
}

void UIStonePopup::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    GameManager::Instance()->Pop(this);
}
