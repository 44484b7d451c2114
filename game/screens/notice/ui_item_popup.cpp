/*
 * Plays a queue of obtained goods through one popup. Show either appends to the popup that is
 * already live or pushes a new one, whose callback hands over the queue. From there ShowNext takes
 * one entry at a time and UpdateUI draws it, and a touch or the back key calls ShowNext again
 * until the queue is empty and the popup pops itself. m_IsClosing marks that end, so later touches
 * are ignored and later grants get a popup of their own.
 */
#include "game/screens/notice/ui_item_popup.h"

#include <cstdint>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/game_manager.h"
#include "game/screens/episode/ui_episode.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/services/event_log.h"
#include "game/services/sound_manager.h"
#include "game/tables/constants.h"
#include "game/tables/k_bundle.h"
#include "game/tables/text_manager.h"

void UIItemPopup::Show(const std::deque<ItemQtyData>& items) {
    if (items.empty() || !GameManager::HasInstance())
        return;
    GameManager* gm = GameManager::Instance();
    if (UIItemPopup* live = gm->GetObject<UIItemPopup>(); live && !live->m_IsClosing) {
        live->Append(items);
        return;
    }
    // The callback holds its own copy of the items, so it does not depend on how long the caller's
    // deque lives.
    gm->Push<UIItemPopup>([items](UIItemPopup* popup) { popup->UpdateUI(items); },
                          Constants::kPATH_UI_ITEM_POPUP);
}

void UIItemPopup::Initialization() {
    SLayer::Initialization();
    m_Queue.clear();
    m_Shown = {};
    m_IsClosing = false;
}

void UIItemPopup::UpdateUI(std::deque<ItemQtyData> queue) {
    m_Queue = std::move(queue);
    ShowNext();
}

void UIItemPopup::Append(const std::deque<ItemQtyData>& items) {
    // ITEM_CODE 0 means no entry is on display, so the first new one is shown at once; otherwise
    // they wait for the next step.
    const bool wasIdle = m_Shown.ITEM_CODE == 0;
    m_Queue.insert(m_Queue.end(), items.begin(), items.end());
    if (wasIdle)
        ShowNext();
}

void UIItemPopup::ShowNext() {
    if (m_Queue.empty()) {
        // Set before Pop so that a grant arriving while the popup goes away is not appended to a
        // queue that has ended.
        m_IsClosing = true;
        GameManager::Instance()->Pop(this);
        return;
    }
    // A copy, because pop_front destroys the element a reference would point to.
    const ItemQtyData item = m_Queue.front();
    m_Queue.pop_front();
    UpdateUI(item);
}

void UIItemPopup::UpdateUI(const ItemQtyData& item) {
    m_Shown = item;
    TextManager* texts = TextManager::Instance();
    if (m_LabelOfItem)
        m_LabelOfItem->setText(
            engine::format(texts->GetBundleText(kTEXT_ITEM), texts->GetBundleText(item.ITEM_CODE), item.QTY));
    if (m_SpriteOfIcon) {
        m_SpriteOfIcon->setSpriteName({});  // another atlas may follow: no lookup of the old name
        SpriteManager::Instance()->UpdateItem(m_SpriteOfIcon, item.ITEM_CODE, true);
    }
    if (m_Animation) {
        m_Animation->transform().setLocalScale({0.6f, 0.6f, 1});
        engine::ui::TweenScale::begin(*m_Animation, kAPPEAR_SECONDS, {1, 1, 1});
    }
    if (LobbyFeedback::s_EffectObserver)
        LobbyFeedback::s_EffectObserver(kSFX::REWARD);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayEffect(kBUNDLE::SFX, kSFX::REWARD);
    EventLog::Instance().Emit({"item-shown",
                               0,
                               {{"item", static_cast<std::int64_t>(item.ITEM_CODE)},
                                {"qty", static_cast<std::int64_t>(item.QTY)}}});
}

void UIItemPopup::OnEscapeEvent() {
    if (m_IsClosing)
        return;
    if (LobbyFeedback::s_EffectObserver)
        LobbyFeedback::s_EffectObserver(kSFX::CONFIRM);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayEffect(kBUNDLE::SFX, kSFX::CONFIRM);
    ShowNext();
}

// UIEpisode is told here to check its episode reward, whether the queue was stepped through or cut
// short; entries still waiting are dropped.
void UIItemPopup::DisposeObject() {
    m_IsClosing = true;
    m_Queue.clear();
    m_Shown = {};
    if (GameManager::HasInstance())
        GameManager::Instance()->Notify<UIEpisode>(UIEpisode::kNOTIFY::CheckEpisodeReward);
    SLayer::DisposeObject();
}
