/*
 * Runs the lobby's navigation bar and decides which panel the strip shows. Button touches, swipes
 * and notifications all lead to Move, which stores m_State, slides the strip, shows or hides the
 * neighbouring screens through UpdateButtons and blocks touches while the strip travels. Touches
 * and swipes first check whether the prologue is cleared and answer with a toast if a panel is
 * still locked. A swipe is judged by SwipeOf, which only maps state, direction and progress to a
 * result, and Swipe then carries that out. Separately, a check about once a second refreshes the
 * new mark on the first button.
 */
#include "game/screens/lobby/ui_lobby_nav.h"

#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_system.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/ui_fade.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"

namespace {
constexpr int kTEXT_LOCKED = 1041;
}

void LobbyNavButton::SetSelect(bool isSelect) {
    m_IsSelected = isSelect;
    if (m_Sprite)
        m_Sprite->setColor(isSelect ? m_SpriteSelectColor : m_SpriteDeselectColor);
    if (m_Label)
        m_Label->setColor(isSelect ? m_LabelSelectColor : m_LabelDeselectColor);
    if (m_Selected)
        m_Selected->setActive(isSelect);
}

void LobbyNavButton::SetLock(bool isLock) {
    if (m_Lock)
        m_Lock->setActive(isLock);
}

void LobbyNavButton::SetNew(bool isNew) {
    if (m_New)
        m_New->setActive(isNew);
}

// A positive x pushes the strip right and so brings in a panel from the left. The steps are
// uneven: Wardrobe to Patrol is 800, Room to Diary only 280.
float UILobbyNav::StripX(kSTATE state) {
    switch (state) {
        case kSTATE::Patrol:
            return 1080;
        case kSTATE::Wardrobe:
            return 280;
        case kSTATE::Lobby:
            return 0;
        case kSTATE::Room:
            return -800;
        case kSTATE::Diary:
            return -1080;
    }
    return 0;
}

// Dragging right goes to the panel on the left. In Lobby without the prologue, dx = 30 gives
// Wardrobe and dx = -30 gives Locked. Room and Diary are not checked against each other, as the
// check sits on the step from Lobby to Room.
UILobbyNav::kSWIPE UILobbyNav::SwipeOf(kSTATE state, float dx, bool isPrologueCleared) {
    if (dx == 0)
        return kSWIPE::None;
    const bool right = dx > 0;
    switch (state) {
        case kSTATE::Patrol:
            return right ? kSWIPE::None : kSWIPE::Wardrobe;
        case kSTATE::Wardrobe:
            if (right)
                return isPrologueCleared ? kSWIPE::Patrol : kSWIPE::Locked;
            return kSWIPE::Lobby;
        case kSTATE::Lobby:
            if (right)
                return kSWIPE::Wardrobe;
            return isPrologueCleared ? kSWIPE::Room : kSWIPE::Locked;
        case kSTATE::Room:
            return right ? kSWIPE::Lobby : kSWIPE::Diary;
        case kSTATE::Diary:
            return right ? kSWIPE::Room : kSWIPE::None;
    }
    return kSWIPE::None;
}

void UILobbyNav::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = false;
    IsTopCheckable = false;
    m_State = kSTATE::Lobby;
    // A button's index is its state's value, so lobbyButtons must follow the order of kSTATE; null
    // entries are allowed.
    for (size_t i = 0; i < lobbyButtons.size(); ++i)
        if (lobbyButtons[i])
            lobbyButtons[i]->SetSelect(static_cast<kSTATE>(i) == m_State);
    UpdateButtons();
}

// These moves skip the prologue check and the confirm sound of the touch handlers, so the sender
// decides whether the panel may open.
void UILobbyNav::Notify(EnumValue value) {
    const auto notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return;
    switch (*notify) {
        case kNOTIFY::ShowPatrol:
            Move(kSTATE::Patrol);
            break;
        case kNOTIFY::ShowWardrobe:
            Move(kSTATE::Wardrobe);
            break;
        case kNOTIFY::ShowLobby:
            Move(kSTATE::Lobby);
            break;
        case kNOTIFY::ShowRoom:
            Move(kSTATE::Room);
            break;
        case kNOTIFY::ShowDiary:
            Move(kSTATE::Diary);
            break;
        case kNOTIFY::UpdateLock:
            UpdateButtons();
            break;
        case kNOTIFY::ResetMove:
            ResetMove();
            break;
        default:
            break;
    }
}

// Answers for the state already stored by Move, so a panel counts as current while the strip is
// still sliding to it. Other values give false.
bool UILobbyNav::CheckResult(EnumValue value) {
    const auto notify = EnumExtension::Parse<kNOTIFY>(value);
    if (!notify)
        return false;
    switch (*notify) {
        case kNOTIFY::CheckLobby:
            return m_State == kSTATE::Lobby;
        case kNOTIFY::CheckWardrobe:
            return m_State == kSTATE::Wardrobe;
        case kNOTIFY::CheckRoom:
            return m_State == kSTATE::Room;
        default:
            return false;
    }
}

void UILobbyNav::DisposeObject() {
    lobbyButtons.clear();
    SLayer::DisposeObject();
}

bool UILobbyNav::IsPrologueCleared() const {
    return DataManager::Instance().IsClearStoryAll(PROLOGUE_IDX);
}

void UILobbyNav::ShowLockedToast() {
    LobbyFeedback::ShowToast(kTEXT_LOCKED);
    LobbyFeedback::PlayEffect(kSFX::LOCK);
}

// The callback holds its own copy of the seconds, so it does not depend on this call still
// running.
void UILobbyNav::BlockTouches(float seconds) {
    GameManager::Instance()->Push<UITouchIgnore>(
        ActionOf<UITouchIgnore*>([seconds](UITouchIgnore* layer) { layer->UpdateUI(seconds); }),
        Constants::kPATH_UI_TOUCH_IGNORE);
}

void UILobbyNav::CancelPress() {
    // The release that cancelling sends to the lobby's drag area is not a player's release.
    m_IsCancelling = true;
    if (auto* ui = engine::ui::UiSystem::current())
        ui->cancelPress();
    // Cleared right after the call, so the flag covers just a release sent from inside
    // cancelPress().
    m_IsCancelling = false;
}

void UILobbyNav::Move(kSTATE state) {
    CancelPress();
    // Set before UpdateButtons, which switches on it. Without a lobby or strip the slide is
    // skipped, but state and buttons still change.
    m_State = state;
    if (UILobby* lobby = GameManager::Instance()->GetObject<UILobby>(); lobby && lobby->m_Strip) {
        lobby->ShowPanelPlaceholder(static_cast<int>(state));
        engine::ui::TweenPosition::begin(*lobby->m_Strip, kTWEEN_DURATION, {StripX(state), 0, 0});
    }
    UpdateButtons();
    // One frame longer than the slide, so that touches stay blocked until the strip has arrived.
    BlockTouches(kTWEEN_DURATION + kONE_FRAME);
    GameManager::Instance()->Notify<UILobby>(state == kSTATE::Lobby ? UILobby::kNOTIFY::ShowMainButton
                                                                    : UILobby::kNOTIFY::HideMainButton);
    for (size_t i = 0; i < lobbyButtons.size(); ++i)
        if (lobbyButtons[i])
            lobbyButtons[i]->SetSelect(static_cast<kSTATE>(i) == state);
}

// Slides the strip back to the current panel after a drag that led nowhere. The state does not
// change, so buttons and screens need no update.
void UILobbyNav::ResetMove() {
    CancelPress();
    if (UILobby* lobby = GameManager::Instance()->GetObject<UILobby>(); lobby && lobby->m_Strip)
        engine::ui::TweenPosition::begin(*lobby->m_Strip, kTWEEN_DURATION, {StripX(m_State), 0, 0});
    BlockTouches(kRESET_DURATION + kONE_FRAME);
}

// Works from m_State alone, and also runs for UpdateLock without a move, so the calls for the
// current panel may repeat. Patrol has no case of its own and just gets its locks refreshed.
void UILobbyNav::UpdateButtons() {
    GameManager* gm = GameManager::Instance();
    switch (m_State) {
        case kSTATE::Room:
            gm->Notify<UILobby>(UILobby::kNOTIFY::HideShareButton);
            ScreenCalls::Show("UIRoom");
            break;
        case kSTATE::Diary:
            // The rooms page lies only 280 to the left of the diary on the strip and is drawn above it: on
            // the diary its right side would cover the diary's left.
            ScreenCalls::Hide("UIRoom");
            break;
        case kSTATE::Lobby:
            gm->Notify<UILobby>(UILobby::kNOTIFY::HideShareButton);
            // The icon is dealt with before the wardrobe is hidden; on the way in, the order is
            // reversed and the screen is shown first.
            ScreenCalls::Notify("UIWardrobe", kWARDROBE_NOTIFY::HideSellIcon);
            ScreenCalls::Hide("UIWardrobe");
            break;
        case kSTATE::Wardrobe:
            gm->Notify<UILobby>(UILobby::kNOTIFY::ShowShareButton);
            ScreenCalls::Show("UIWardrobe");
            ScreenCalls::Notify("UIWardrobe", kWARDROBE_NOTIFY::ShowSellIcon);
            break;
        default:
            break;
    }
    // All buttons get the same value; one without an m_Lock object ignores it.
    const bool locked = !IsPrologueCleared();
    for (LobbyNavButton* button : lobbyButtons)
        if (button)
            button->SetLock(locked);
}

void UILobbyNav::OnTouchPatrol() {
    if (!IsPrologueCleared()) {
        ShowLockedToast();
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    // The refresh is requested before the strip starts to move, as in the swipe to the same panel.
    ScreenCalls::Notify("UIMission", kMISSION_NOTIFY::Refresh);
    Move(kSTATE::Patrol);
}

// No prologue check: SwipeOf leaves the way to the wardrobe open as well.
void UILobbyNav::OnTouchWardrove() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    Move(kSTATE::Wardrobe);
}

void UILobbyNav::OnTouchLobby() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    Move(kSTATE::Lobby);
}

void UILobbyNav::OnTouchRoom() {
    if (!IsPrologueCleared()) {
        ShowLockedToast();
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    Move(kSTATE::Room);
}

void UILobbyNav::OnTouchDiary() {
    if (!IsPrologueCleared()) {
        ShowLockedToast();
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    // As with the missions, the refresh is requested ahead of the move.
    ScreenCalls::Notify("UIDiary", kDIARY_NOTIFY::ForceRefresh);
    Move(kSTATE::Diary);
}

void UILobbyNav::Swipe(float dx) {
    if (dx == 0)
        return;
    GameManager* gm = GameManager::Instance();
    // Remembered because Move overwrites m_State, and the Lobby case below needs to know where the
    // swipe began.
    const kSTATE from = m_State;
    switch (SwipeOf(from, dx, IsPrologueCleared())) {
        case kSWIPE::Patrol:
            ScreenCalls::Notify("UIMission", kMISSION_NOTIFY::Refresh);
            Move(kSTATE::Patrol);
            break;
        case kSWIPE::Wardrobe:
            Move(kSTATE::Wardrobe);
            break;
        case kSWIPE::Lobby:
            Move(kSTATE::Lobby);
            // Swiping into Room turns the particles off, so swiping from there to the lobby turns
            // them on again. A swipe from the wardrobe leaves them as they are.
            if (from == kSTATE::Room) {
                if (UILobby* lobby = gm->GetObject<UILobby>())
                    lobby->SetVisibleParticles(true);
            }
            gm->Notify<UILobby>(UILobby::kNOTIFY::UpdateRemainAdTime);
            break;
        case kSWIPE::Room:
            Move(kSTATE::Room);
            if (UILobby* lobby = gm->GetObject<UILobby>())
                lobby->SetVisibleParticles(false);
            break;
        case kSWIPE::Diary:
            ScreenCalls::Notify("UIDiary", kDIARY_NOTIFY::ForceRefresh);
            Move(kSTATE::Diary);
            break;
        case kSWIPE::Locked:
            ShowLockedToast();
            break;
        case kSWIPE::None:
            break;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
}

void UILobbyNav::UpdateNewMark() {
    if (lobbyButtons.empty() || !lobbyButtons[0])
        return;
    DataManager& data = DataManager::Instance();
    const UserData* user = data.GetUserData();
    // The mark needs a user, an EDDT above 0 and a remaining time below zero; at exactly 0 seconds
    // it stays off until a later check.
    lobbyButtons[0]->SetNew(user && user->MISSION.EDDT > 0 && data.GetRemainMissionSeconds() < 0);
}

void UILobbyNav::update() {
    elapseTime += engine::Time::unscaledDeltaTime();
    if (elapseTime < 1.0f)
        return;
    // Restarts from zero and drops the excess: a frame that reaches 1.02 loses 0.02, so checks
    // come at least one second apart.
    elapseTime = 0;
    UpdateNewMark();
}
