/*
 * Runs a short reward dialog: Initialization fills the labels and starts a timer, update reveals
 * the confirm button when the timer is up, and the two touch handlers ask the server for the
 * reward. Both requests end in CloseWithReward, which pops the layer and then hands the granted
 * items on. The answers arrive through callbacks that hold a weak handle, so one that comes after
 * the popup is gone does nothing.
 */
#include "game/screens/episode/ui_episode_reward_popup.h"

#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/server/network_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

void UIEpisodeRewardPopup::Initialization() {
    SLayer::Initialization();
    TextManager* texts = TextManager::Instance();
    TableManager* tables = TableManager::Instance();
    const StoryData* story = DataManager::Instance().UserStoryData();
    // With no story record the title is formatted with 0 rather than reading through a null
    // pointer.
    if (m_LabelOfTitle)
        m_LabelOfTitle->setText(
            engine::format(texts->GetBundleText(kTEXT_TITLE), story ? story->REWARD_SCENE_NUMBER : 0));
    if (m_LabelOfAd)
        m_LabelOfAd->setText(engine::format(texts->GetBundleText(kTEXT_AD),
                                            tables->GetValue(Constants::kVALUE_MAIN_EPISODE_REWARD_AD)));
    if (m_LabelOfConfirm)
        m_LabelOfConfirm->setText(engine::format(texts->GetBundleText(kTEXT_CONFIRM),
                                                 tables->GetValue(Constants::kVALUE_MAIN_EPISODE_REWARD)));
    if (m_RootOfConfirm)
        m_RootOfConfirm->setActive(false);
    // Zero starts the countdown; the field's default of -1 keeps update idle until this point.
    m_Timer = 0;
}

void UIEpisodeRewardPopup::update() {
    if (m_Timer < 0)
        return;
    m_Timer += engine::Time::deltaTime();
    // With frames of 0.5 s the timer reads 0.5, 1.0, 1.5, 2.0, so the fourth update shows the
    // button. The -1 then makes later updates return at once.
    if (m_Timer >= kSHOW_CONFIRM_BUTTON_DELAY) {
        m_Timer = -1;
        if (m_RootOfConfirm)
            m_RootOfConfirm->setActive(true);
    }
}

void UIEpisodeRewardPopup::OnTouchConfirm() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    engine::Weak<UIEpisodeRewardPopup> self(this);
    // The first argument separates the two claims: false for the plain reward here, true for the
    // one claimed after a video in OnTouchAd.
    network->ReqObtainEpisodeReward(false, [self](std::deque<ItemQtyData> items) {
        if (UIEpisodeRewardPopup* popup = self.get())
            popup->CloseWithReward(items);
    });
}

void UIEpisodeRewardPopup::OnTouchAd() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    engine::Weak<UIEpisodeRewardPopup> self(this);
    LobbyLinks::Get().m_ShowRewardedVideo([self](kAD_STATE state) {
        if (!self)
            return;
        // A failed video shows a toast and leaves the popup open, so the confirm button can still
        // be used. States outside the four listed change nothing.
        switch (state) {
            case kAD_STATE::Failed:
            case kAD_STATE::FailedToDisplay:
                LobbyFeedback::ShowToast(kTEXT_AD_FAILED);
                break;
            case kAD_STATE::Rewarded:
            case kAD_STATE::FreeRewarded:
                if (NetworkManager* network = NetworkManager::Instance())
                    network->ReqObtainEpisodeReward(true, [self](std::deque<ItemQtyData> items) {
                        if (UIEpisodeRewardPopup* popup = self.get())
                            popup->CloseWithReward(items);
                    });
                break;
            default:
                break;
        }
    });
}

void UIEpisodeRewardPopup::Close() {
    GameManager::Instance()->Pop(this);
}

void UIEpisodeRewardPopup::CloseWithReward(const std::deque<ItemQtyData>& items) {
    // Popped first, so the item popup does not open over this one. Nothing after this call may use
    // the popup's members; items belongs to the calling callback and outlives the pop.
    Close();
    if (!items.empty() && LobbyLinks::Get().m_ShowItemPopup)
        LobbyLinks::Get().m_ShowItemPopup(items);
}

void UIEpisodeRewardPopup::DisposeObject() {
    m_Timer = -1;
    // Sent at disposal, so it does not depend on which button led here.
    GameManager::Instance()->Notify<UILobby>(UILobby::kNOTIFY::ShowReviewPopup);
    SLayer::DisposeObject();
}
