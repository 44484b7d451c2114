/*
 * Runs the title screen from loaded content to the lobby. Notifications drive it: the finished
 * bundles load the tables and texts and start the automatic sign-in, whose result either brings up
 * the sign-in buttons or switches to the touch-to-start state. That state also completes the
 * first-connection settings. A touch then runs the start-up steps and enters the lobby through the
 * installed hooks, s_StartPush and s_EnterLobby, either of which may be empty.
 */
#include "game/screens/title/ui_title.h"

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/ui/grid.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/screens/title/network_account.h"
#include "game/screens/title/ui_character_popup.h"
#include "game/screens/title/ui_title_animation.h"
#include "game/server/active_user_tracker.h"
#include "game/server/network_manager.h"
#include "game/services/backend_manager.h"
#include "game/services/event_log.h"
#include "game/services/sound_manager.h"
#include "game/story/director/direction_table.h"
#include "game/tables/constants.h"
#include "game/tables/k_bundle.h"
#include "game/tables/localization_settings.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {
void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->setActive(active);
}
void PlayEffect(std::string_view clip) {
    if (SoundManager::HasInstance())
        SoundManager::Instance()->PlayEffect(std::string(clip));
}
}  // namespace

void UITitle::Initialization() {
    SLayer::Initialization();
    // The three button groups stay hidden until a sign-in result or a missing login type decides
    // which one to show.
    SetActive(m_RootOfButtons, false);
    SetActive(m_RootOfSignIn, false);
    SetActive(m_RootOfTouchStart, false);
    SetActive(m_ButtonOfGoogle, true);
    SetActive(m_ButtonOfApple, false);
    if (m_GridOfSignIn)
        m_GridOfSignIn->reposition();
    if (SoundManager::HasInstance())
        SoundManager::Instance()->PlayBGM(kBGM::TITLE);
    // Exactly one of the still picture and the video is active, depending on m_IsAnim;
    // SignInSuccess later goes back to the still one.
    SetActive(m_RootOfStill, !m_IsAnim);
    SetActive(m_RootOfVideo, m_IsAnim);
    if (m_IsAnim && m_Animation)
        m_Animation->Initialization();
    UpdateLogo();
}

bool UITitle::IsEndingCleared(int character) {
    DataManager& user = DataManager::Instance();
    const DirectionData* ending =
        DirectionTable(TableManager::Instance()->GetDirectionData(), &user).GetEndingDirectionData(character);
    // A character without an ending entry counts as not cleared.
    return ending && user.IsClearStoryAll(ending->INDEX);
}

void UITitle::Notify(EnumValue value) {
    switch (static_cast<kNOTIFY>(value.m_Value)) {
        case kNOTIFY::CompleteBundle:
            // Tables and texts are loaded before the sign-in starts, so that its result finds them
            // in place.
            TableManager::Instance()->LoadDefaultBundles();
            TextManager::Instance()->LoadBundleTextFile(kBUNDLE::Scripts, TextManager::kPATH_STRING_SERVER,
                                                        ".json", true);
            AutoSignIn();
            break;
        case kNOTIFY::SignInFailure:
            UpdateLogo();
            ShowSignInButtons();
            break;
        case kNOTIFY::SignInSuccess:
            SignInSuccess();
            break;
        // Repeats the success step to refresh the character pictures before the message appears.
        // The first-connection part does not run twice, as it clears its own flag.
        case kNOTIFY::ClearEnding:
            SignInSuccess();
            PopupManager::Instance()->ShowPopup(kTEXT_CLEAR_ENDING, true, nullptr);
            break;
        // This one is a question, answered by CheckResult, so there is nothing to do here.
        case kNOTIFY::IsPlayAnim:
            break;
    }
}

bool UITitle::CheckResult(EnumValue value) {
    return static_cast<kNOTIFY>(value.m_Value) == kNOTIFY::IsPlayAnim && m_IsAnim;
}

// The first connection tries PlayGames without asking. Later starts repeat the saved login type,
// and with none saved the player has to choose. The first-connection flag is cleared after a
// successful sign-in, so a failed first attempt does not use it up.
void UITitle::AutoSignIn() {
    SettingData& settings = DataManager::Instance().GetSettingData();
    if (settings.IS_FIRST_CONNECTION) {
        SignIn(SettingData::kLOGIN_TYPE::PlayGames);
    } else if (settings.LOGIN_TYPE == SettingData::kLOGIN_TYPE::None) {
        ShowSignInButtons();
    } else {
        SignIn(settings.LOGIN_TYPE);
    }
}

void UITitle::SignIn(SettingData::kLOGIN_TYPE type) {
    NetworkAccount::ReqSignIn(type);
}

// Sign-in and touch-to-start share one parent, so the parent is switched on and exactly one of the
// two groups with it.
void UITitle::ShowSignInButtons() {
    SetActive(m_RootOfButtons, true);
    SetActive(m_RootOfSignIn, true);
    SetActive(m_RootOfTouchStart, false);
    EventLog::Instance().SignInButtons();
}

void UITitle::UpdateCharacters() {
    // m_Characters and kTITLE_CHARACTERS run in parallel: slot i shows character i of the list.
    for (std::size_t i = 0; i < kTITLE_CHARACTERS.size(); ++i) {
        engine::ui::TextureWidget* picture = m_Characters[i];
        if (!picture)
            continue;
        int character = kTITLE_CHARACTERS[i];
        // Without the installed check no ending counts as cleared, and the pictures stay hidden.
        bool cleared = s_IsEndingCleared && s_IsEndingCleared(character);
        picture->gameObject().setActive(cleared);
        if (cleared)
            SpriteManager::Instance()->UpdateTitleCharacter(picture, character);
    }
}

void UITitle::UpdateLogo() {
    bool korean = LocalizationSettings::Instance()->GetCurrentLanguage() == "Korean";
    SetActive(m_LogoKorean, korean);
    SetActive(m_LogoOther, !korean);
}

void UITitle::SignInSuccess() {
    // The pictures are brought up to date before the still root that replaces the video is
    // switched on.
    UpdateCharacters();
    UpdateLogo();
    SetActive(m_RootOfButtons, true);
    SetActive(m_RootOfSignIn, false);
    SetActive(m_RootOfTouchStart, true);
    SetActive(m_RootOfStill, true);
    SetActive(m_RootOfVideo, false);
    if (DataManager::Instance().GetSettingData().IS_FIRST_CONNECTION) {
        // A desktop always lets the game show its reminders.
        PermitPushCallback();
    }
}

// Stores the reminder choice and ends the first connection in one save, so AutoSignIn uses the
// saved login type from the next start. The backend is told the same value that is saved.
void UITitle::ApplyFirstConnection(bool allowed) {
    SettingData& settings = DataManager::Instance().GetSettingData();
    settings.PUSH = allowed;
    settings.IS_FIRST_CONNECTION = false;
    BackendManager::Instance()->SetPushable(settings.PUSH);
    DataManager::Instance().SaveSettingData();
}

void UITitle::PermitPushCallback() {
    ApplyFirstConnection(true);
}
void UITitle::RejectPushCallback() {
    ApplyFirstConnection(false);
}

void UITitle::OnTouchStart() {
    // Over a live lobby the title only closes; the start-up steps ran when the player first left it.
    if (!GameManager::Instance()->FindByName(kLOBBY_CLASS)) {
        if (s_StartPush)
            s_StartPush();
        else
            engine::logInfo("No notification manager in this build: no reminders are scheduled");
        // The tracker is looked up in the scene, and the check is skipped when there is none.
        if (auto* tracker = engine::GameObject::findFirst<ActiveUserTracker>())
            tracker->CheckActiveTime();
    }
    // Entering the lobby does not depend on the check above: it also happens over a live lobby.
    if (s_EnterLobby) {
        s_EnterLobby();
        return;
    }
    // Until the lobby screens are installed the title stays, and the run notes where the player would go.
    EventLog::Instance().Lobby();
}

void UITitle::OnTouchGuest() {
    PlayEffect("CONFIRM");
    // The guest login is not requested here; the popup asks first and sends the request on yes.
    GameManager::Instance()->Push<UICharacterPopup>(
        [](UICharacterPopup* popup) { popup->Notify(UICharacterPopup::kNOTIFY::GuestSignIn); },
        Constants::kPATH_UI_CHARACTER_POPUP);
}

void UITitle::OnTouchGoogle() {
    PlayEffect("CONFIRM");
    SignIn(SettingData::kLOGIN_TYPE::PlayGames);
}

void UITitle::OnTouchApple() {
    PlayEffect("CONFIRM");
    SignIn(SettingData::kLOGIN_TYPE::Apple);
}

void UITitle::OnTouchSetting() {
    PlayEffect("CONFIRM");
    // A build without the settings screen just plays the sound.
    if (GameManager::IsBuilt(Constants::kPATH_UI_SETTING))
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_SETTING, nullptr);
}

void UITitle::OnEscapeEvent() {
    // The first action, for yes, quits the app; the null one for no leaves the title as it was.
    PopupManager::Instance()->ShowLocalYesNoPopup(
        kTEXT_QUIT, false,
        [] {
            if (engine::App* app = engine::App::current())
                app->quit();
        },
        nullptr);
}

void UITitle::DisposeObject() {
    // The pointers are dropped before the base class is disposed; UpdateCharacters skips empty
    // slots.
    m_Characters = {};
    m_Animation = nullptr;
    SLayer::DisposeObject();
}
