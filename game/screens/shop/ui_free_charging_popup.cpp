/*
 * Fills a popup with one pooled slot per kOFFERWALL_TYPE entry and reports a reward earned on the
 * offer wall to the server. Initialization pops the slots into the grid and keeps them in
 * m_ListOfFreeChargingSlot; DisposeObject hands those slots back to the pool. A touch on a slot
 * opens the offer wall through LobbyLinks, and the reward arrives later in a callback that goes
 * through singletons alone, so it does not depend on the slot still being in use.
 */
#include "game/screens/shop/ui_free_charging_popup.h"

#include "engine/core/enum_names.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/shop/ui_rewarded_ad.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/services/event_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/table_records.h"
#include "game/tables/text_manager.h"

void UIFreeChargingSlot::UpdateUI(int type) {
    m_Type = type;
    if (m_LabelOfTitle)
        m_LabelOfTitle->setText(TextManager::Instance()->GetBundleText(kTEXT_TITLE) + " " +
                                std::to_string(type));
    if (m_SpriteOfCharacter)
        SpriteManager::Instance()->UpdateOfferwallCharacer(m_SpriteOfCharacter, type);
    if (m_RootOfEvent)
        m_RootOfEvent->setActive(
            TableManager::Instance()->IsOfferwallEvent(static_cast<kOFFERWALL_TYPE>(type)));
    Show();
}

// Slots of another type than OFFERWALL_SDK ignore the touch, without even a sound.
void UIFreeChargingSlot::OnTouch() {
    if (m_Type != static_cast<int>(kOFFERWALL_TYPE::OFFERWALL_SDK))
        return;
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    LobbyLinks::Get().m_ShowOfferwall([](int reward) {
        // A reward of 0 or less ends here: no event, no log entry and no request.
        if (reward <= 0)
            return;
        EventManager::Instance()->OfferwallEvent(EventManager::kOFFERWALL_NAME::OFFERWALL_SDK);
        EventLog::Instance().Emit({"offerwall-reward", 0, {{"reward", static_cast<std::int64_t>(reward)}}});
        if (NetworkManager* network = NetworkManager::Instance())
            network->ReqOfferwall(std::string(engine::enumName(kOFFERWALL_TYPE::OFFERWALL_SDK)), reward);
    });
}

void UIFreeChargingPopup::Initialization() {
    SLayer::Initialization();
    PoolManager* pools = PoolManager::Instance();
    // The pool outlives the popup, so a later opening finds the key and reuses it.
    if (!pools->HasKey<UIFreeChargingSlot>())
        pools->Create<UIFreeChargingSlot>(Constants::kPATH_UI_FREE_CHARGING_SLOT, 1);
    for (const auto& entry : engine::enumEntries<kOFFERWALL_TYPE>()) {
        auto* slot = pools->Pop<UIFreeChargingSlot>(m_Grid ? &m_Grid->transform() : nullptr);
        if (!slot)
            break;
        slot->CacheGameObject().setName("Slot_" + std::to_string(static_cast<int>(entry.m_Value)));
        slot->UpdateUI(static_cast<int>(entry.m_Value));
        m_ListOfFreeChargingSlot.push_back(slot);
    }
    // The order matters: the grid places the slots first, so that the scroll view measures their
    // final positions.
    if (m_Grid)
        m_Grid->reposition();
    if (m_ScrollView) {
        m_ScrollView->updateBounds();
        m_ScrollView->resetPosition();
    }
}

void UIFreeChargingPopup::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    GameManager::Instance()->Pop(this);
}

void UIFreeChargingPopup::DisposeObject() {
    // Push takes base-class pointers, hence the second list. The member list is cleared before the
    // push, so the popup keeps no pointer to a slot that the pool may hand out again.
    std::vector<SObject*> slots;
    for (UIFreeChargingSlot* slot : m_ListOfFreeChargingSlot) {
        slot->DisposeObject();
        slots.push_back(slot);
    }
    m_ListOfFreeChargingSlot.clear();
    if (!slots.empty())
        PoolManager::Instance()->Push<UIFreeChargingSlot>(slots);
    SLayer::DisposeObject();
}
