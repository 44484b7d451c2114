/*
 * Fills the purchase popup for one costume and sends the purchase. UpdateUI must run first, as it
 * stores the shop row that OnTouch later checks and buys. When the server answers, the wardrobe
 * and one further screen are told to refresh, and the popup closes if it still exists.
 */
#include "game/screens/wardrobe/ui_wardrobe_popup.h"

#include "engine/ui/label.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/wardrobe/ui_wardrobe.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/services/event_manager.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {
enum class kSPECIAL_NOTIFY { Refresh = 0 };
STORY_ENUM_NAMES(kSPECIAL_NOTIFY, Refresh)
}  // namespace

void UIWardrobePopup::UpdateUI(const ItemData& item) {
    const ShopData* shop = TableManager::Instance()->GetShopData(item.ITEM_CODE);
    // Stored as a copy. Without a shop row an empty record replaces the previous one, so an
    // earlier costume's row cannot be bought by mistake.
    m_ShopData = shop ? *shop : ShopData{};
    if (m_LabelOfName)
        m_LabelOfName->setText(TextManager::Instance()->GetBundleText(item.ITEM_CODE));
    if (m_LabelOfPrice)
        m_LabelOfPrice->setText(std::to_string(m_ShopData.PAYMENT.QTY));
    if (m_LabelOfDesc)
        m_LabelOfDesc->setText(TextManager::Instance()->GetBundleText(item.ITEM_DESC));
    if (!m_TextureOfPreview)
        return;
    for (const CostumeData& row : TableManager::Instance()->GetCostumeData()) {
        // The first matching row supplies the character for the preview and ends the search; with
        // no match the texture is left alone.
        if (row.ITEM_CODE != item.ITEM_CODE)
            continue;
        SpriteManager::Instance()->UpdateCostumeTexture(m_TextureOfPreview, row.CHAR_CODE, row.ITEM_CODE, {});
        // The lobby pictures are 720 x 1200: the preview shows them at half size.
        m_TextureOfPreview->setSize(360, 600);
        return;
    }
}

void UIWardrobePopup::OnTouch() {
    // An index of 0 is treated as nothing to buy.
    if (m_ShopData.INDEX == 0)
        return;
    if (!DataManager::Instance().HasItemQty(m_ShopData.PAYMENT.ITEM_CODE, m_ShopData.PAYMENT.QTY, true)) {
        LobbyFeedback::PlayEffect(kSFX::LOCK);
        return;
    }
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    LobbyFeedback::PlayEffect(kSFX::PURCHASE);
    const int index = m_ShopData.INDEX;
    // The popup can be closed while the request is under way, so the callback holds it weakly and
    // has its own copy of the index, which DisposeObject would clear. The refreshes go out either
    // way.
    engine::Weak<UIWardrobePopup> self(this);
    network->ReqPurchase(index, [self, index] {
        EventManager::Instance()->AppEvent("COSTUME_PURCHASE_" + std::to_string(index));
        EventLog::Instance().Emit({"costume-bought", 0, {{"ITEM_CODE", static_cast<std::int64_t>(index)}}});
        GameManager::Instance()->Notify<UIWardrobe>(UIWardrobe::kNOTIFY::Refresh);
        ScreenCalls::Notify("UISpecial", kSPECIAL_NOTIFY::Refresh);
        if (self.get())
            GameManager::Instance()->Pop<UIWardrobePopup>();
    });
}

void UIWardrobePopup::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    GameManager::Instance()->Pop<UIWardrobePopup>();
}

void UIWardrobePopup::DisposeObject() {
    // Clears the row and the picture so that neither carries over to the next costume.
    m_ShopData = {};
    if (m_TextureOfPreview)
        m_TextureOfPreview->setTexture(nullptr);
    SLayer::DisposeObject();
}
