/*
 * Runs the popup that swaps the current mission for another, paid with an ad or with gems. The
 * wait for the ad is computed once from the server clock when the popup opens and then counted
 * down by frame time. Both ways of paying end in Request, whose response tells UIMission to redraw
 * and then closes the popup.
 */
#include "game/screens/mission/ui_mission_change.h"

#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/mission/mission_rules.h"
#include "game/screens/mission/ui_mission.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/services/sound_manager.h"
#include "game/shop/ad_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

void UIMissionChange::Initialization() {
    SLayer::Initialization();
    const UserMissionData* mission = DataManager::Instance().GetUserMissionData();
    NetworkManager* network = NetworkManager::Instance();
    const std::int64_t now = network ? network->GetCurrentTime() : 0;
    // The table value is in seconds and server times are in milliseconds. Widening to 64 bits
    // before the multiplication keeps a large value from overflowing an int.
    const std::int64_t cooldown =
        std::int64_t{TableManager::Instance()->GetValue(Constants::kVALUE_MISSION_CHANGE_AD_COOLDOWN)} * 1000;
    // The ad becomes available one cool-down after AD_EDDT: with a cool-down of 600 and AD_EDDT
    // equal to now, 600 seconds remain and the label reads "10:00". A missing record counts as
    // AD_EDDT 0.
    m_RemainAdTime = MissionRules::RemainSeconds((mission ? mission->AD_EDDT : 0) + cooldown, now);
    m_SecondTick = 0;
    DrawAdTime();
    if (m_LabelOfPrice)
        m_LabelOfPrice->setText(
            std::to_string(TableManager::Instance()->GetValue(Constants::kVALUE_MISSION_CHANGE_PRICE)));
}

void UIMissionChange::DrawAdTime() {
    if (!m_LabelOfAd)
        return;
    // Ready means below 0, as in OnTouchAd, so "00:00" still belongs to the wait.
    if (m_RemainAdTime < 0)
        m_LabelOfAd->setText(TextManager::Instance()->GetBundleText(kTEXT_AD_READY));
    else
        m_LabelOfAd->setText(MissionRules::MinuteText(m_RemainAdTime));
}

void UIMissionChange::update() {
    m_SecondTick += engine::Time::deltaTime();
    if (m_SecondTick < 1.0f)
        return;
    // Keeps the part of the frame beyond the full second: 1.3 leaves 0.3, so the countdown does
    // not fall behind by the remainder each time.
    m_SecondTick -= 1.0f;
    m_RemainAdTime -= 1.0;
    DrawAdTime();
}

void UIMissionChange::OnTouchAd() {
    if (m_RemainAdTime >= 0) {
        LobbyFeedback::PlayEffect(kSFX::LOCK);
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (SoundManager::HasInstance())
        SoundManager::Instance()->PauseBGM();
    engine::Weak<UIMissionChange> self(this);
    AdManager::Instance()->ShowRewardedVideo([self](AdManager::kSTATE state) {
        // Comes before the popup check so that the music returns even when the popup has been
        // closed meanwhile.
        if (SoundManager::HasInstance())
            SoundManager::Instance()->PlayBGM();
        UIMissionChange* popup = self.get();
        if (!popup)
            return;
        if (state == AdManager::kSTATE::Failed || state == AdManager::kSTATE::FailedToDisplay)
            LobbyFeedback::ShowToast(kTEXT_AD_FAILED);
        else if (!AdManager::IsNotRewardState(state))
            popup->Request(true);
    });
}

void UIMissionChange::OnTouchCash() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    const int price = TableManager::Instance()->GetValue(Constants::kVALUE_MISSION_CHANGE_PRICE);
    // Stops here when the gems do not cover the price, so no request is sent.
    if (!DataManager::Instance().HasItemQty(DataManager::kITEM_GEM, price, true))
        return;
    LobbyFeedback::PlayEffect(kSFX::PURCHASE);
    Request(false);
}

void UIMissionChange::Request(bool isAd) {
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    engine::Weak<UIMissionChange> self(this);
    network->ReqChangeMission(isAd, [self, isAd] {
        // The panel underneath must show the new mission even if this popup is already gone, so it
        // is notified before and independently of the weak pointer check, which guards the closing
        // alone.
        GameManager::Instance()->Notify<UIMission>(UIMission::kNOTIFY::Change);
        const UserMissionData* mission = DataManager::Instance().GetUserMissionData();
        EventLog::Instance().Emit(
            {"mission-changed", 0, {{"index", mission ? mission->INDEX : 0}, {"ad", isAd ? 1 : 0}}});
        if (UIMissionChange* popup = self.get())
            GameManager::Instance()->Pop(popup);
    });
}

// Also the handler of the close button. It sends no request, so the mission stays as it is.
void UIMissionChange::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    GameManager::Instance()->Pop(this);
}
