/*
 * Sells a move of the story to another episode. A purchase runs as a chain of server requests,
 * each sent from the answer to the one before: pay, jump to the scene, then start the story, or
 * open the date screen for a special episode. m_Stage records how far the chain got, so that
 * another touch resumes it instead of paying again.
 */
#include "game/screens/episode/ui_episode_change_popup.h"

#include <string>

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/game_manager.h"
#include "game/screens/episode/episode_entry.h"
#include "game/screens/episode/ui_episode.h"
#include "game/screens/episode/ui_special.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/server/network_manager.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

void UIEpisodeChangePopup::UpdateUI(const DirectionData& data) {
    // The record is kept in the popup because later answers read it. Resetting the stage makes a
    // newly filled popup start from the payment.
    dirData = data;
    m_Stage = kSTAGE::None;
    if (m_LabelOfTitle)
        m_LabelOfTitle->setText(data.TYPE == DirectionData::kTYPE::Special
                                    ? std::string("DATE")
                                    : TextManager::Instance()->GetBundleText(data.STRING_INDEX));
    if (const ShopData* shop = TableManager::Instance()->GetShopData(kSHOP_INDEX_CHANGE)) {
        if (m_LabelOfPrice)
            m_LabelOfPrice->setText(std::to_string(shop->PAYMENT.QTY));
        SpriteManager::Instance()->UpdateItem(m_SpriteOfPrice, shop->PAYMENT.ITEM_CODE);
    }
}

void UIEpisodeChangePopup::OnTouchPurchase() {
    const ShopData* shop = TableManager::Instance()->GetShopData(kSHOP_INDEX_CHANGE);
    NetworkManager* network = NetworkManager::Instance();
    if (!shop || !network)
        return;
    // A step already answered is not sent again: a retry after a failed jump or start must not charge twice.
    if (m_Stage == kSTAGE::Jumped) {
        AfterPurchase();
        return;
    }
    // The balance is checked only before paying. With a price of 10 and a balance of 10, a check
    // after the purchase could fail and block the jump already paid for.
    if (m_Stage == kSTAGE::None) {
        if (!DataManager::Instance().HasItemQty(shop->PAYMENT.ITEM_CODE, shop->PAYMENT.QTY, true)) {
            LobbyFeedback::PlayEffect(kSFX::LOCK);
            return;
        }
        LobbyFeedback::PlayEffect(kSFX::PURCHASE);
    }
    engine::Weak<UIEpisodeChangePopup> self(this);
    auto jump = [self] {
        UIEpisodeChangePopup* popup = self.get();
        NetworkManager* net = NetworkManager::Instance();
        if (!popup || !net)
            return;
        // Set before the jump is sent: if no answer comes, the stage stays Purchased and the next
        // touch sends only the jump.
        popup->m_Stage = kSTAGE::Purchased;
        net->ReqJumpStory(popup->dirData.SCENE_NUMBER.CURRENT, [self] {
            if (UIEpisodeChangePopup* p = self.get()) {
                p->m_Stage = kSTAGE::Jumped;
                p->AfterPurchase();
            }
        });
    };
    // The same lambda serves as the resumed step and as the answer to the purchase, so both paths
    // set the stage alike.
    if (m_Stage == kSTAGE::Purchased)
        jump();
    else
        network->ReqPurchase(kSHOP_INDEX_CHANGE, jump);
}

void UIEpisodeChangePopup::AfterPurchase() {
    GameManager* gm = GameManager::Instance();
    // The lobby and the list are told first, since the story has already moved even if the start
    // request below does not succeed.
    gm->Notify<UILobby>(UILobby::kNOTIFY::UpdateStoryButton);
    gm->Notify<UIEpisode>(UIEpisode::kNOTIFY::Refresh);
    if (dirData.TYPE == DirectionData::kTYPE::Special) {
        // Opened before Close, because dirData belongs to this popup.
        UISpecial::Open(dirData);
        Close();
        return;
    }
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    // Copied to a local so that the answer can enter the story even if the popup is gone by then;
    // only closing the popup needs the weak reference.
    const int index = dirData.INDEX;
    engine::Weak<UIEpisodeChangePopup> self(this);
    network->ReqStartStory(index, [self, index] {
        LobbyFeedback::PlayEffect(kSFX::EPISODE);
        LobbyLinks::Get().m_EnterStoryIndex(index, [self] {
            if (UIEpisodeChangePopup* popup = self.get())
                popup->Close();
            EpisodeEntry::HideListAndLobby();
        });
    });
}

void UIEpisodeChangePopup::Close() {
    GameManager::Instance()->Pop(this);
}
