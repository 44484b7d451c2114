/*
 * Runs the missions panel as a three-state view of the user's mission record. CheckState derives
 * the state and the remaining times from the record and the server clock, then calls the Draw
 * method of that state, which sets the widgets that differ between states. It is called at
 * start-up, on regained focus, once a second while a mission runs and after server responses.
 * Touch handlers send a request and redraw in its callback, holding the panel weakly because it
 * may be gone by then.
 */
#include "game/screens/mission/ui_mission.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/services/event_manager.h"
#include "game/services/sound_manager.h"
#include "game/shop/ad_manager.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

// Without a network manager the time is 0, so a started mission with a positive EDDT reads as in
// progress.
std::int64_t ServerNow() {
    NetworkManager* network = NetworkManager::Instance();
    return network ? network->GetCurrentTime() : 0;
}

const MissionData* CurrentMission() {
    return TableManager::Instance()->GetMissionData(DataManager::Instance().GetCurrentMissionIndex());
}

std::string Text(int code) {
    return TextManager::Instance()->GetBundleText(code);
}

void SetText(engine::ui::Label* label, const std::string& text) {
    if (label)
        label->setText(text);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->setActive(active);
}

// Reads the mission record at the moment of the call. The callers below use it inside response
// callbacks, so the logged index and end time are those held after the request.
void Emit(const char* kind) {
    const UserMissionData* mission = DataManager::Instance().GetUserMissionData();
    EventLog::Instance().Emit(
        {kind, 0, {{"index", mission ? mission->INDEX : 0}, {"eddt", mission ? mission->EDDT : 0}}});
}

}  // namespace

void UIMission::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = false;
    IsTopCheckable = false;
    engine::Weak<UIMission> self(this);
    // The event belongs to GameManager and not to this panel, hence the weak pointer here and the
    // unsubscribe in DisposeObject.
    m_FocusSubscription = GameManager::OnApplicationFocusEvent.subscribe([self](bool focused) {
        UIMission* panel = self.get();
        if (!panel || !focused)
            return;
        // Frame time says nothing reliable about the time spent in the background, so both tick
        // counters restart and CheckState reads the server clock at once.
        panel->m_SecondTick = 0;
        panel->m_TenthTick = 0;
        panel->CheckState();
    });
    SetText(m_LabelOfReductionPrice,
            std::to_string(TableManager::Instance()->GetValue(Constants::kVALUE_MISSION_REDUCTION_PRICE)));
    // Must be set before CheckState, because DrawRemainTime divides by it for the gauge. A value
    // of 0 or less is logged and then shows as a full gauge.
    m_MissionTime = TableManager::Instance()->GetValue(Constants::kVALUE_MISSION_NEED_TIME);
    if (m_MissionTime <= 0)
        engine::logError(engine::format("Mission duration {0} s (value {1}) is not positive", m_MissionTime,
                                        Constants::kVALUE_MISSION_NEED_TIME));
    DrawMissionInfo();
    CheckState();
}

std::string UIMission::MissionName() const {
    const MissionData* row = CurrentMission();
    return row ? Text(row->MISSION_STRING) : std::string();
}

// Draws what depends on the mission's table row: the picture and the "in progress" sentence in the
// state label. Without a row the widgets keep what they showed.
void UIMission::DrawMissionInfo() {
    const MissionData* row = CurrentMission();
    if (!row)
        return;
    if (m_Location) {
        // The old texture is cleared first, so the previous mission's picture does not stay while
        // the new one is being set.
        m_Location->setTexture(nullptr);
        SpriteManager::Instance()->UpdateMissionLocation(m_Location, row->IMAGE_NAME, kLOCATION_MAX_HEIGHT);
        // Only pictures that are too tall are scaled, with their proportions kept: 300 x 200
        // becomes 192 x 128. Smaller ones keep their size.
        if (m_Location->height() > kLOCATION_MAX_HEIGHT && m_Location->height() > 0)
            m_Location->setSize(m_Location->width() * kLOCATION_MAX_HEIGHT / m_Location->height(),
                                kLOCATION_MAX_HEIGHT);
    }
    SetText(m_LabelOfState, engine::format(Text(kTEXT_IN_PROGRESS), Text(row->MISSION_STRING)));
}

void UIMission::CheckState() {
    UserMissionData* mission = DataManager::Instance().GetUserMissionData();
    if (!mission)
        return;
    const std::int64_t now = ServerNow();
    m_State = MissionRules::StateOf(*mission, now);
    // An unstarted mission has no end time to count to, so the remaining times are left alone in
    // Prepare, where they are not drawn.
    if (m_State != kSTATE::Prepare) {
        m_RemainAdTime = static_cast<float>(MissionRules::RemainSeconds(mission->AD_EDDT, now));
        m_RemainMissionTime = static_cast<double>(MissionRules::RemainMissionSeconds(*mission, now));
    }
    switch (m_State) {
        case kSTATE::Prepare:
            DrawPrepare();
            break;
        case kSTATE::InProgress:
            DrawInProgress();
            break;
        case kSTATE::Finish:
            DrawFinish();
            break;
    }
}

void UIMission::DrawPrepare() {
    // Notify calls this method without CheckState, so the state is set here too; otherwise update
    // would go on ticking and the confirm button would send the wrong request.
    m_State = kSTATE::Prepare;
    // Has to come before the next line: it writes the "in progress" sentence into the state label,
    // which the ready text then replaces.
    DrawMissionInfo();
    SetText(m_LabelOfState, Text(kTEXT_READY));
    SetText(m_LabelOfRemainTime, MissionName());
    if (m_Gauge)
        m_Gauge->setFillAmount(0);
    SetActive(m_RootOfChange, true);
    SetActive(m_RootOfConfirm, true);
    SetActive(m_RootOfReduction, false);
    SetActive(m_ToolLeft, false);
    SetActive(m_ToolRight, false);
    SetActive(m_Flash, true);
    SetText(m_LabelOfConfirm, Text(kTEXT_START));
}

void UIMission::DrawInProgress() {
    SetActive(m_RootOfChange, false);
    SetActive(m_RootOfConfirm, false);
    SetActive(m_RootOfReduction, true);
    SetActive(m_ToolLeft, true);
    SetActive(m_ToolRight, true);
    SetActive(m_Flash, false);
    // Uses the remaining times that CheckState has just stored, so this method relies on being
    // called from there.
    DrawRemainTime();
    DrawAdTime();
    DrawMissionInfo();
}

void UIMission::DrawFinish() {
    m_State = kSTATE::Finish;
    // Without a table row there is no name to show, so the panel hides before any widget is
    // changed.
    if (!CurrentMission()) {
        engine::logWarning("No mission row for the current mission: the panel closes");
        Hide();
        return;
    }
    SetText(m_LabelOfRemainTime, MissionName());
    SetText(m_LabelOfState, "");
    SetText(m_LabelOfConfirm, Text(kTEXT_CONFIRM));
    if (m_Gauge)
        m_Gauge->setFillAmount(1);
    SetActive(m_RootOfChange, false);
    SetActive(m_RootOfConfirm, true);
    SetActive(m_RootOfReduction, false);
    SetActive(m_ToolLeft, true);
    SetActive(m_ToolRight, true);
    SetActive(m_Flash, false);
}

void UIMission::DrawRemainTime() {
    SetText(m_LabelOfRemainTime, MissionRules::ClockText(static_cast<std::int64_t>(m_RemainMissionTime)));
    if (m_Gauge)
        m_Gauge->setFillAmount(MissionRules::Gauge(m_RemainMissionTime, m_MissionTime));
}

void UIMission::DrawAdTime() {
    const int cooldown = TableManager::Instance()->GetValue(Constants::kVALUE_MISSION_REDUCTION_AD_COOLDOWN);
    // A cool-down of -1 switches the waiting off. Otherwise the ad is ready only below 0; at
    // exactly 0 the label still reads "00:00". OnTouchReductionWithAd applies the same test, and
    // the two must stay in step.
    if (cooldown == -1 || m_RemainAdTime < 0)
        SetText(m_LabelOfAdTime, Text(kTEXT_AD_READY));
    else
        SetText(m_LabelOfAdTime, MissionRules::MinuteText(m_RemainAdTime));
}

void UIMission::update() {
    if (m_State != kSTATE::InProgress)
        return;
    const float delta = engine::Time::deltaTime();
    m_TenthTick += delta;
    m_SecondTick += delta;
    if (m_TenthTick >= 0.1f) {
        // Subtracting the step keeps the surplus: after a frame that brings the counter to 0.25,
        // 0.15 remains and the next frame takes another step. Between two calls of CheckState the
        // ad countdown is therefore an estimate, which the next call replaces with the server's
        // value.
        m_TenthTick -= 0.1f;
        m_RemainAdTime -= 0.1f;
        DrawAdTime();
    }
    if (m_SecondTick >= 1.0f) {
        m_SecondTick -= 1.0f;
        // The frames only pace the redraw: the time left is read from the server clock each second.
        CheckState();
    }
}

void UIMission::Notify(EnumValue value) {
    // A value that does not parse as this panel's kNOTIFY is ignored.
    const auto notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    // After an exchange the mission is unstarted again, so Prepare is drawn directly; Refresh
    // works the state out from the record.
    if (*notify == kNOTIFY::Change)
        DrawPrepare();
    else
        CheckState();
}

void UIMission::OnTouchConfirm() {
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    engine::Weak<UIMission> self(this);
    // One button serves two requests. The other branch means Finish in practice, because
    // DrawInProgress hides the button while the mission runs.
    if (m_State == kSTATE::Prepare) {
        network->ReqStartMission([self] {
            UIMission* panel = self.get();
            if (!panel)
                return;
            EventManager::Instance()->AppEvent(EventManager::kEVENT_NAME::MISSION_PLAY);
            LobbyFeedback::PlayEffect(kSFX::CONFIRM);
            panel->CheckState();
            Emit("mission-started");
        });
    } else {
        network->ReqFinishMission([self](std::deque<ItemQtyData> items) {
            UIMission* panel = self.get();
            if (!panel)
                return;
            EventManager::Instance()->AppEvent(EventManager::kEVENT_NAME::MISSION_REWARD_GEM);
            LobbyFeedback::PlayEffect(kSFX::CONFIRM);
            panel->CheckState();
            Emit("mission-finished");
            // The reward popup is a hook that may be unset, and an empty reward list opens
            // nothing.
            if (!items.empty() && LobbyLinks::Get().m_ShowItemPopup)
                LobbyLinks::Get().m_ShowItemPopup(items);
        });
    }
}

void UIMission::OnTouchReductionWithAd() {
    // The touch is refused with the lock sound while the wait lasts, unless the table switches the
    // cool-down off with -1.
    if (m_RemainAdTime >= 0 &&
        TableManager::Instance()->GetValue(Constants::kVALUE_MISSION_REDUCTION_AD_COOLDOWN) != -1) {
        LobbyFeedback::PlayEffect(kSFX::LOCK);
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (SoundManager::HasInstance())
        SoundManager::Instance()->PauseBGM();
    engine::Weak<UIMission> self(this);
    AdManager::Instance()->ShowRewardedVideo([self](AdManager::kSTATE state) {
        // The music is resumed before the panel is checked, so it comes back even if the panel was
        // closed during the ad.
        if (SoundManager::HasInstance())
            SoundManager::Instance()->PlayBGM();
        UIMission* panel = self.get();
        if (!panel)
            return;
        // There are three outcomes: a failed ad shows a message, an ad that ended without a reward
        // does nothing, and the rest shorten the mission.
        if (state == AdManager::kSTATE::Failed || state == AdManager::kSTATE::FailedToDisplay)
            LobbyFeedback::ShowToast(kTEXT_AD_FAILED);
        else if (!AdManager::IsNotRewardState(state))
            panel->Reduce(true);
    });
}

void UIMission::OnTouchReductionWithCash() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    const int price = TableManager::Instance()->GetValue(Constants::kVALUE_MISSION_REDUCTION_PRICE);
    // The gems are checked before the question is asked, so a player who cannot pay does not see
    // the confirmation.
    if (!DataManager::Instance().HasItemQty(DataManager::kITEM_GEM, price, true))
        return;
    LobbyFeedback::PlayEffect(kSFX::PURCHASE);
    engine::Weak<UIMission> self(this);
    PopupManager::Instance()->ShowYesNoPopup(
        kTEXT_ASK_CASH,
        [self] {
            if (UIMission* panel = self.get())
                panel->Reduce(false);
        },
        nullptr);
}

// Common end of the ad and gem paths. The new end time is not computed here: once the response
// arrives, CheckState reads it from the user data and redraws, which may already lead to Finish.
void UIMission::Reduce(bool isAd) {
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    engine::Weak<UIMission> self(this);
    network->ReqReductionMission(isAd, [self, isAd] {
        UIMission* panel = self.get();
        if (!panel)
            return;
        panel->CheckState();
        EventManager::Instance()->AppEvent(isAd ? EventManager::kEVENT_NAME::MISSION_TIME_AD
                                                : EventManager::kEVENT_NAME::MISSION_TIME_GEM);
        Emit(isAd ? "mission-shortened-ad" : "mission-shortened-gem");
    });
}

void UIMission::OnTouchChange() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    GameManager::Instance()->PushLayer(Constants::kPATH_UI_MISSION_CHANGE, nullptr);
}

void UIMission::DisposeObject() {
    // The event outlives the panel, so without this the handler would stay subscribed after the
    // panel is gone.
    GameManager::OnApplicationFocusEvent.unsubscribe(m_FocusSubscription);
    SLayer::DisposeObject();
}
