/*
 * Steps through the currency-sale rows inside a single popup, refilling the same widgets for each
 * banner. Initialization takes the rows and ShowFrom looks for the next one whose period holds;
 * confirm and back both continue from m_Index + 1. When no row is left, m_Index is -1 and update
 * pops the popup a little later. An offerwall row differs on confirm: it opens the wall and the
 * banner stays until back is pressed.
 */
#include "game/screens/shop/ui_currency_sale_popup.h"

#include "engine/core/enum_names.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/shop/shop_clock.h"
#include "game/screens/shop/shop_rules.h"
#include "game/server/network_manager.h"
#include "game/services/event_manager.h"
#include "game/tables/localization_settings.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"

void UICurrencySalePopUp::Initialization() {
    SLayer::Initialization();
    m_Rows = TableManager::Instance()->GetCurrencySaleData();
    m_IsClosing = false;
    ShowFrom(0);
}

void UICurrencySalePopUp::ShowFrom(int index) {
    // The time is read again at each step, so a banner whose period ended while an earlier one was
    // open is skipped.
    m_Index = ShopRules::NextSaleRow(m_Rows, index, ShopServerTime());
    if (m_Index < 0) {
        // Closed from the next frame: the push that made this popup is still running.
        m_IsClosing = true;
        // An inactive object gets no update, and update is what closes the popup.
        CacheGameObject().setActive(true);
        return;
    }
    const CurrencySaleData& row = m_Rows[m_Index];
    TextManager* texts = TextManager::Instance();
    if (m_LabelOfTitle)
        m_LabelOfTitle->setText(texts->GetBundleText(row.POPUP_SCRIPT.TITLE));
    if (m_LabelOfSub)
        m_LabelOfSub->setText(texts->GetBundleText(row.POPUP_SCRIPT.SUB));
    if (m_LabelOfPeriod)
        m_LabelOfPeriod->setText(ShopRules::SalePeriod(texts->GetBundleText(kTEXT_PERIOD), row));
    if (m_SpriteOfBanner) {
        m_SpriteOfBanner->setSpriteName({});  // the atlas follows the language: no lookup of the old name
        SpriteManager::Instance()->UpdateAtlas(
            m_SpriteOfBanner, "Shop_" + LocalizationSettings::Instance()->GetCurrentLanguage());
        m_SpriteOfBanner->setSpriteName(row.IMAGE_NAME);
    }
}

void UICurrencySalePopUp::update() {
    if (m_IsClosing) {
        // Cleared before the pop, so the popup is popped once only.
        m_IsClosing = false;
        GameManager::Instance()->Pop(this);
    }
}

void UICurrencySalePopUp::OnTouchConfirm() {
    // A touch can still arrive before the closing frame, when there is no row to index.
    if (m_Index < 0)
        return;
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    const std::string wall(engine::enumName(kOFFERWALL_TYPE::OFFERWALL_SDK));
    if (m_Rows[m_Index].TYPE_NAME != wall) {
        ShowFrom(m_Index + 1);
        return;
    }
    // The callback captures only the wall's name, not this popup, so it can run after the popup is
    // gone. A reward of zero or less is neither logged nor sent to the server.
    LobbyLinks::Get().m_ShowOfferwall([wall](int reward) {
        if (reward <= 0)
            return;
        EventManager::Instance()->OfferwallEvent(EventManager::kOFFERWALL_NAME::OFFERWALL_SDK);
        if (NetworkManager* network = NetworkManager::Instance())
            network->ReqOfferwall(wall, reward);
    });
}

void UICurrencySalePopUp::OnEscapeEvent() {
    // Without this check, back while closing would call ShowFrom(-1 + 1) and start again at the
    // first row.
    if (m_Index < 0)
        return;
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    ShowFrom(m_Index + 1);
}
