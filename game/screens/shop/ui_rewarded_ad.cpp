/*
 * Drives a button that plays a rewarded ad, counts down to the next one and asks the server for
 * the reward. UpdateRewardedAd turns the user record and the server time into m_RemainAdDT and
 * m_IsCheckAdDT; update then counts down locally, and ShowTime draws either the reward text or the
 * time left. OnTouch plays the ad, and the server's answer leads back to UpdateRewardedAd, which
 * reads the record afresh.
 */
#include "game/screens/shop/ui_rewarded_ad.h"

#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/shop/shop_clock.h"
#include "game/screens/shop/shop_rules.h"
#include "game/screens/shop/ui_shop.h"
#include "game/services/event_log.h"
#include "game/services/sound_manager.h"
#include "game/shop/ad_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {
// Without user data a default AdData stands in, so callers need no null check.
AdData RecordAd() {
    const UserData* user = DataManager::Instance().GetUserData();
    return user ? user->AD : AdData{};
}
int DailyMax() {
    return TableManager::Instance()->GetValue(Constants::kVALUE_DAILY_MAX_SHOP_AD);
}
}  // namespace

void UIRewardedAd::onEnable() {
    UpdateRewardedAd();
}

bool UIRewardedAd::IsExhausted() const {
    return RecordAd().SHOP_AD_COUNT >= DailyMax();
}

void UIRewardedAd::UpdateRewardedAd() {
    const ShopRules::AdButton state = ShopRules::RewardedAdState(RecordAd(), DailyMax(), ShopServerTime());
    m_IsCheckAdDT = state.m_IsCheckAdDT;
    m_RemainAdDT = state.m_RemainAdDT;
    m_Tick = 0;
    ShowTime();
}

void UIRewardedAd::ShowTime() {
    // Zero still counts as waiting: from 2 the label shows 2, 1 and 0 seconds, and the step to -1
    // makes the ad available. Clearing m_IsCheckAdDT below also stops update.
    if (m_RemainAdDT < 0 || !m_IsCheckAdDT) {
        if (m_RootOfAdAlarm)
            m_RootOfAdAlarm->setActive(true);
        m_IsCheckAdDT = false;
        const int reward = TableManager::Instance()->GetValue(Constants::kVALUE_DAILY_SHOP_AD_REWARD);
        if (m_LabelOfAds)
            m_LabelOfAds->setText(
                engine::format(TextManager::Instance()->GetBundleText(kTEXT_REWARD), reward));
        return;
    }
    if (m_RootOfAdAlarm)
        m_RootOfAdAlarm->setActive(false);
    if (m_LabelOfAds)
        m_LabelOfAds->setText(ShopRules::RemainText(m_RemainAdDT));
}

void UIRewardedAd::update() {
    if (!m_IsCheckAdDT)
        return;
    m_Tick += engine::Time::deltaTime();
    if (m_Tick < 1.0f)
        return;
    // Subtracting keeps the fraction: a tick of 1.3 leaves 0.3 for the next second. After a long
    // frame the rest is worked off one second per frame.
    m_Tick -= 1.0f;
    m_RemainAdDT -= 1;
    ShowTime();
}

void UIRewardedAd::OnTouch() {
    if (m_IsWaiting)
        return;
    if ((m_IsCheckAdDT && m_RemainAdDT >= 0) || IsExhausted()) {
        LobbyFeedback::PlayEffect(kSFX::LOCK);
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PauseBGM();
    m_IsWaiting = true;
    // The ad may end after the button is gone. Music, log and request still go ahead then; only
    // the button's own state needs the weak pointer.
    engine::Weak<UIRewardedAd> self(this);
    auto outcome = [self](AdManager::kSTATE state) {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayBGM();
        UIRewardedAd* button = self.get();
        EventLog::Instance().Emit({"shop-ad", 0, {{"state", std::string(engine::enumName(state))}}});
        if (state == AdManager::kSTATE::Failed || state == AdManager::kSTATE::FailedToDisplay)
            LobbyFeedback::ShowToast(kTEXT_NO_AD);
        NetworkManager* network = NetworkManager::Instance();
        if (AdManager::IsNotRewardState(state) || !network) {
            if (button)
                button->m_IsWaiting = false;
            return;
        }
        network->ReqShopRewardedAd([self] {
            if (GameManager::Instance()->IsActive<UIShop>())
                GameManager::Instance()->Notify<UILobby>(UILobby::kNOTIFY::UpdateRemainAdTime);
            if (UIRewardedAd* live = self.get())
                live->UpdateRewardedAd();
        });
        // An answer that never comes leaves the button usable again.
        if (button)
            button->m_IsWaiting = false;
    };
    // Without an ad manager the same handler runs at once, so the music resumes and m_IsWaiting is
    // cleared on this path too.
    if (AdManager* ads = AdManager::Instance())
        ads->ShowRewardedVideo(outcome);
    else
        outcome(AdManager::kSTATE::NotInit);
}

void UIRewardedAd::DisposeObject() {
    m_IsWaiting = false;
    m_IsCheckAdDT = false;
}
