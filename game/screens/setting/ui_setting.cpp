/*
 * Fills the settings screen from the stored SettingData and turns each touch into a change of that
 * record, a save and a call to the service concerned. Toggles are stored as soon as they change,
 * but the two volumes go only to the sound manager while a slider moves and are written when
 * DisposeObject runs. Buttons that are not allowed are merely coloured, so their touch handlers
 * check the rule again. Answers that arrive later, from popups, the permission request or the
 * network, hold the screen weakly because it may be gone by then. Sign-out and account deletion
 * both end in SignOutAndRestart, and links leave the game through OpenLink.
 */
#include "game/screens/setting/ui_setting.h"

#include "engine/app/app.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "game/frame/boot/initialization.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_toast.h"
#include "game/frame/util_manager.h"
#include "game/screens/episode/ui_story_progress.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/setting/setting_rules.h"
#include "game/screens/title/network_account.h"
#include "game/server/network_manager.h"
#include "game/services/backend_manager.h"
#include "game/services/event_log.h"
#include "game/services/sound_manager.h"
#include "game/story/director/story_manager.h"
#include "game/tables/constants.h"
#include "game/tables/localization_settings.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

using kLOGIN_TYPE = SettingData::kLOGIN_TYPE;

// The rooms' notification of a changed round (that group is reached by its class name).
enum class kROOM_NOTIFY { Refresh = 0, UpdateThumbnail = 1 };
STORY_ENUM_NAMES(kROOM_NOTIFY, Refresh, UpdateThumbnail)

// The two page addresses of the package's service settings.
struct PageSettings {
    std::string m_PrivacyPolicyBaseURL;
    std::string m_DoNotSellBaseURL;
    STORY_RECORD(PageSettings, m_PrivacyPolicyBaseURL, m_DoNotSellBaseURL)
};

// Reads the settings text afresh on each call. When the text is missing, both addresses stay
// empty, and OpenPage then logs a warning instead of opening anything.
PageSettings Pages() {
    PageSettings pages;
    auto text = engine::Resources::loadSettingsText("ServiceSetting");
    // The test for a missing text must come first, since the second operand dereferences it.
    if (!text || !engine::json::overwriteRecord(pages, *text, "ServiceSetting"))
        engine::logWarning("No ServiceSetting: the privacy pages have no address");
    return pages;
}

// Returns a reference, so callers change the data manager's own record. A change is not stored
// until Save is called.
SettingData& Settings() {
    return DataManager::Instance().GetSettingData();
}

void Save() {
    DataManager::Instance().SaveSettingData();
}

void Effect(kSFX sfx) {
    LobbyFeedback::PlayEffect(sfx);
}

// Accepts null, so a node that the layout does not provide is skipped without a check at the call.
void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->setActive(active);
}

std::string CurrentLanguage() {
    return LocalizationSettings::Instance()->GetCurrentLanguage();
}

void OpenPage(const std::string& base) {
    if (base.empty()) {
        engine::logWarning("No address for the page");
        return;
    }
    // The finished address still passes the scheme check in OpenLink, so a settings text with
    // another scheme is refused there.
    UISetting::OpenLink(SettingRules::PageAddress(base, CurrentLanguage()));
}

}  // namespace

// Copies the stored settings into the widgets and applies them. The sliders must be set before
// ApplyVolumes, which reads the sliders and not the record.
void UISetting::Initialization() {
    SLayer::Initialization();
    SettingData& settings = Settings();
    SetActive(m_RootOfDefaultAOS, true);
    SetActive(m_RootOfDefaultIOS, false);
    SetActive(m_RootOfPrivacyAOS, true);
    SetActive(m_RootOfPrivacyIOS, false);

    m_IsPersonalAd = settings.IS_PERSONAL_AD;
    // False means show only: the ad network is not told and nothing is saved, because the value
    // has just been read from the record.
    UpdatePersonalAd(m_IsPersonalAd, false);

    if (m_SliderOfBGMVol)
        m_SliderOfBGMVol->setValue(settings.BGM_VOLUMN);
    if (m_SliderOfSFXVol)
        m_SliderOfSFXVol->setValue(settings.SFX_VOLUMN);
    // Goes through the full update, so opening the screen also saves the setting and passes it to
    // the backend again.
    UpdatePush(settings.PUSH);
    m_IsActiveVib = settings.VIB;
    SetActive(m_RootOfCheckVibrate, m_IsActiveVib);
    SetActive(m_RootOfCheckDoNotSell, settings.IS_DO_NOT_SELL);
    ApplyVolumes();

    // The colours are set once here from the login type and the story state. They do not follow
    // later changes while the screen stays open.
    const kLOGIN_TYPE type = settings.LOGIN_TYPE;
    ColorControl(m_SpriteOfAosAccountLink, m_LabelOfAosAccountLink, type == kLOGIN_TYPE::Guest);
    ColorControl(m_SpriteOfAosRestoreAccount, m_LabelOfAosRestoreAccount,
                 SettingRules::IsRestoreAllowed(type));
    ColorControl(m_SpriteOfResetButton, m_LabelOfResetButton, !IsPlayingStory());

    SetActive(m_RootOfPersonalAdInfo, false);
    ShowUserId();
    OnTouchDefault();
}

// The only place where the volumes are stored. A missing slider leaves its stored volume as it
// was, and the base class is disposed last, after the widgets have been read.
void UISetting::DisposeObject() {
    SettingData& settings = Settings();
    if (m_SliderOfBGMVol)
        settings.BGM_VOLUMN = m_SliderOfBGMVol->value();
    if (m_SliderOfSFXVol)
        settings.SFX_VOLUMN = m_SliderOfSFXVol->value();
    Save();
    if (StoryManager::HasInstance())
        StoryManager::Instance()->UpdateVibrate();
    ApplyVolumes();
    EventLog::Instance().Emit({"settings-stored",
                               0,
                               {{"bgm", static_cast<double>(settings.BGM_VOLUMN)},
                                {"sfx", static_cast<double>(settings.SFX_VOLUMN)}}});
    SLayer::DisposeObject();
}

void UISetting::OnEscapeEvent() {
    GameManager::Instance()->Pop(this);
}

// Sends the sliders' present values to the sound manager. One slider drives both the general
// effects and the story effects, so the two calls belong together here and in OnTouchSFX.
void UISetting::ApplyVolumes() {
    if (!SoundManager::HasInstance())
        return;
    SoundManager* sound = SoundManager::Instance();
    if (m_SliderOfBGMVol)
        sound->SetBGMVolume(m_SliderOfBGMVol->value());
    if (m_SliderOfSFXVol) {
        sound->SetEffectVolume(m_SliderOfSFXVol->value());
        sound->SetStoryEffectVolume(m_SliderOfSFXVol->value());
    }
}

// Applies the new volume at once without saving. DisposeObject later reads the final value from
// the slider itself.
void UISetting::OnTouchBGM(float value) {
    Effect(kSFX::CONFIRM);
    if (SoundManager::HasInstance())
        SoundManager::Instance()->SetBGMVolume(value);
}

void UISetting::OnTouchSFX(float value) {
    Effect(kSFX::CONFIRM);
    if (!SoundManager::HasInstance())
        return;
    SoundManager::Instance()->SetEffectVolume(value);
    SoundManager::Instance()->SetStoryEffectVolume(value);
}

// Turning push off needs no permission and takes effect at once. Turning it on first asks for
// permission; until the answer comes, only m_IsActivePush has changed, while the check mark, the
// stored setting and the backend wait for UpdatePush.
void UISetting::OnTouchPush() {
    m_IsActivePush = !m_IsActivePush;
    if (!m_IsActivePush) {
        UpdatePush(false);
        return;
    }
    // The answer may come after the screen has closed; the weak reference then yields null and the
    // answer is dropped.
    engine::Weak<UISetting> self(this);
    auto answer = [self](kPERMISSION permission) {
        // Both kinds of denial count as off, which also sets the flag flipped above back to false.
        if (UISetting* screen = self.get())
            screen->UpdatePush(permission == kPERMISSION::Granted);
    };
    if (s_AskPushPermission)
        s_AskPushPermission(answer);
    else
        answer(kPERMISSION::Granted);  // a desktop lets the game show its reminders
}

// Keeps the flag, the stored setting, the check mark and the backend in step. Change push through
// this method, or one of the four will disagree with the others.
void UISetting::UpdatePush(bool isActive) {
    m_IsActivePush = isActive;
    Settings().PUSH = isActive;
    Save();
    SetActive(m_RootOfCheckPush, isActive);
    BackendManager::Instance()->SetPushable(isActive);
}

// The setting is saved before a running story manager is told, and without a story manager the
// stored value is all that changes.
void UISetting::OnTouchVIB() {
    m_IsActiveVib = !m_IsActiveVib;
    Settings().VIB = m_IsActiveVib;
    Save();
    SetActive(m_RootOfCheckVibrate, m_IsActiveVib);
    if (StoryManager::HasInstance())
        StoryManager::Instance()->Vibration(m_IsActiveVib);
}

void UISetting::OnTouchLanguage() {
    Effect(kSFX::CONFIRM);
    // The layer is pushed only when its path is built; otherwise the touch gives its sound and
    // nothing opens.
    if (GameManager::IsBuilt(Constants::kPATH_UI_LANGUAGE_POPUP))
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_LANGUAGE_POPUP, nullptr);
}

void UISetting::OnTouchAccountLink() {
    // The button's colour does not stop touches, so the login type is checked again here. A
    // refused touch plays the lock sound and opens nothing.
    if (!SettingRules::IsLinkAllowed(Settings().LOGIN_TYPE)) {
        Effect(kSFX::LOCK);
        return;
    }
    Effect(kSFX::CONFIRM);
    if (GameManager::IsBuilt(Constants::kPATH_UI_ACCOUNT_LINK))
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_ACCOUNT_LINK, nullptr);
}

void UISetting::OnTouchRestoreAccount() {
    // The same rule chose the button's colour in Initialization, but the login type is read again
    // at the touch.
    if (!SettingRules::IsRestoreAllowed(Settings().LOGIN_TYPE)) {
        Effect(kSFX::LOCK);
        return;
    }
    Effect(kSFX::CONFIRM);
    if (GameManager::IsBuilt(Constants::kPATH_UI_RESTORE_ACCOUNT))
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_RESTORE_ACCOUNT, nullptr);
}

// Builds a mail link from table texts and the player's details, then opens it as mailto through
// OpenLink. The id, login type and bundle version go along as separate arguments.
void UISetting::OnTouchInquiry() {
    Effect(kSFX::CONFIRM);
    TextManager* texts = TextManager::Instance();
    std::string body;
    // The body is the three texts 7503, 7504 and 7505 joined in that order with nothing between
    // them, so any line break has to be in the texts themselves.
    for (int code : kTEXT_MAIL_BODY)
        body += texts->GetBundleText(code);
    const ServerData* server = DataManager::Instance().GetServerData();
    // Without server data the version is sent as "0", so the mail can still be written.
    const std::string bundleVersion = server ? std::to_string(server->VERSION.BUNDLE_VERSION) : "0";
    OpenLink(UtilManager::Instance()->BuildMailAddress(
        texts->GetBundleText(kTEXT_MAIL_TO), texts->GetBundleText(kTEXT_MAIL_SUBJECT), body,
        BackendManager::Instance()->GetUUID(), std::string(engine::enumName(Settings().LOGIN_TYPE)),
        bundleVersion));
}

// Refused while a story is being played. Otherwise the reset request is sent only from the popup's
// OK button, and the refreshes below run in the request's callback.
void UISetting::OnTouchReset() {
    if (IsPlayingStory()) {
        Effect(kSFX::LOCK);
        return;
    }
    Effect(kSFX::CONFIRM);
    UIPopUp* popup = PoolManager::Instance()->Pop<UIPopUp>();
    if (!popup)
        return;
    // Both the popup and the request can outlive the screen, so the nested callbacks carry this
    // weak reference instead of a raw pointer.
    engine::Weak<UISetting> self(this);
    popup->MainBundleText(kTEXT_RESET);
    popup->LeftButtonBundleSetting(kTEXT_CANCEL, 0, nullptr);
    popup->RightButtonBundleSetting(kTEXT_OK, 1, [self] {
        NetworkManager* network = NetworkManager::Instance();
        if (!network)
            return;
        network->ReqResetStory([self] {
            // The lobby, the story progress and the rooms are notified even if this screen has
            // closed in the meantime. Only the final Pop needs the screen to be alive.
            GameManager* game = GameManager::Instance();
            game->Notify<UILobby>(UILobby::kNOTIFY::UpdateStoryButton);
            game->Notify<UILobby>(UILobby::kNOTIFY::UpdatePackageGrid);
            game->Notify<UIStoryProgress>(UIStoryProgress::kNOTIFY::UpdateProgress);
            ScreenCalls::Notify("UIRoom", kROOM_NOTIFY::UpdateThumbnail);
            EventLog::Instance().Emit({"story-reset", 0, {}});
            if (UISetting* screen = self.get())
                game->Pop(screen);
        });
    });
    popup->Show();
}

void UISetting::OnTouchSignOut() {
    Effect(kSFX::CONFIRM);
    // The yes callback captures nothing because SignOutAndRestart is static, so it does not depend
    // on this screen still being open.
    PopupManager::Instance()->ShowLocalYesNoPopup(
        kTEXT_SIGN_OUT, false, [] { SignOutAndRestart(); }, nullptr);
}

void UISetting::OnTouchDropAccount() {
    Effect(kSFX::CONFIRM);
    engine::Weak<UISetting> self(this);
    // Deleting cannot be undone: the player is asked twice.
    PopupManager::Instance()->ShowYesNoPopup(
        kTEXT_DROP,
        [self] {
            // The second question is opened from the first one's yes callback, so the deletion
            // request needs two confirmations in a row.
            PopupManager::Instance()->ShowLocalYesNoPopup(
                kTEXT_DROP_AGAIN, false,
                [self] {
                    // If the screen has gone by the second yes, no deletion request is sent.
                    if (UISetting* screen = self.get())
                        screen->DropAccount();
                },
                nullptr);
        },
        nullptr);
}

// The answer callback captures nothing, so it works after the screen has closed. Sign-out and
// restart follow only a confirmed deletion; on failure the login type stays as it is and the
// player sees a popup.
void UISetting::DropAccount() {
    NetworkAccount::ReqDropAccount([](bool deleted) {
        if (deleted) {
            EventLog::Instance().Emit({"account-deleted", 0, {}});
            SignOutAndRestart();
            return;
        }
        engine::logWarning("The account was not deleted: it is kept");
        PopupManager::Instance()->ShowLocalPopup(kTEXT_DROP_FAILED, false, nullptr);
    });
}

// The login type is set to None and saved before the restart, so the restarted game does not find
// the old type in the record.
void UISetting::SignOutAndRestart() {
    BackendManager::Instance()->SignOut();
    Settings().LOGIN_TYPE = kLOGIN_TYPE::None;
    Save();
    EventLog::Instance().Emit({"signed-out", 0, {}});
    RestartGame();
}

void UISetting::RestartGame() {
    // A restart function that has been set replaces the search for the boot object completely.
    if (s_Restart) {
        s_Restart();
        return;
    }
    // The leading :: is needed: inside this class the plain name Initialization finds the member
    // function, not the boot class.
    if (auto* boot = engine::GameObject::findFirst<::Initialization>(true))
        boot->ReStart();
    else
        engine::logWarning("No boot to restart the game");
}

// Exactly one of the two roots is active afterwards. Colour 0 is for the open tab and colour 1 for
// the other: with isDefault true, the default label gets colour 0 and the privacy label colour 1.
void UISetting::ShowTab(bool isDefault) {
    if (m_SpriteOfBtnDefault)
        m_SpriteOfBtnDefault->setSpriteName(isDefault ? kSPRITE_TAB_ON : kSPRITE_TAB_OFF);
    if (m_SpriteOfBtnPrivacy)
        m_SpriteOfBtnPrivacy->setSpriteName(isDefault ? kSPRITE_TAB_OFF : kSPRITE_TAB_ON);
    if (m_LabelOfBtnDefault)
        m_LabelOfBtnDefault->setColor(m_ColorOfToggleLabel[isDefault ? 0 : 1]);
    if (m_LabelOfBtnPrivacy)
        m_LabelOfBtnPrivacy->setColor(m_ColorOfToggleLabel[isDefault ? 1 : 0]);
    SetActive(m_RootOfDefault, isDefault);
    SetActive(m_RootOfPrivacy, !isDefault);
}

void UISetting::OnTouchDefault() {
    ShowTab(true);
}

void UISetting::OnTouchPrivacy() {
    ShowTab(false);
}

void UISetting::OnTouchPersonalAdInfo() {
    // The node's own active state serves as the memory here, so there is no flag to keep in step.
    if (m_RootOfPersonalAdInfo)
        m_RootOfPersonalAdInfo->setActive(!m_RootOfPersonalAdInfo->activeSelf());
}

// Withdrawing consent takes effect at once, while giving it needs a yes in the popup. Until that
// yes, neither the display nor the stored value changes.
void UISetting::OnTouchPersonalAd() {
    if (m_IsPersonalAd) {
        UpdatePersonalAd(false, true);
        return;
    }
    engine::Weak<UISetting> self(this);
    PopupManager::Instance()->ShowYesNoPopup(
        kTEXT_PERSONAL_AD_ASK,
        [self] {
            if (UISetting* screen = self.get())
                screen->UpdatePersonalAd(true, true);
        },
        nullptr);
}

// Always updates the display; the ad network and the stored setting are touched only when isChange
// is true. Initialization passes false, the player's own choices pass true.
void UISetting::UpdatePersonalAd(bool isActive, bool isChange) {
    m_IsPersonalAd = isActive;
    SetActive(m_RootOfActivePersonalAd, isActive);
    SetActive(m_RootOfDeactivePersonalAd, !isActive);
    if (m_LabelOfPersonalAd)
        m_LabelOfPersonalAd->setText(
            TextManager::Instance()->GetBundleText(isActive ? kTEXT_PERSONAL_AD_ON : kTEXT_PERSONAL_AD_OFF));
    if (!isChange)
        return;
    // The hook is optional. The choice is stored whether or not it is set.
    if (s_SetHasUserConsent)
        s_SetHasUserConsent(isActive);
    Settings().IS_PERSONAL_AD = isActive;
    Save();
}

// Works in one direction: a yes stores true, and touching again only asks again, as no handler
// here sets the value back to false.
void UISetting::OnTouchDoNotSell() {
    engine::Weak<UISetting> self(this);
    PopupManager::Instance()->ShowYesNoPopup(
        kTEXT_DO_NOT_SELL,
        [self] {
            // The choice is saved first and does not depend on the screen or the page. A closed
            // screen loses only the check mark, and a missing address only the page.
            Settings().IS_DO_NOT_SELL = true;
            Save();
            if (UISetting* screen = self.get())
                SetActive(screen->m_RootOfCheckDoNotSell, true);
            OpenPage(Pages().m_DoNotSellBaseURL);
        },
        nullptr);
}

void UISetting::OnTouchToS() {
    OpenPage(Pages().m_PrivacyPolicyBaseURL);
}

void UISetting::OnTouchPrivacyPolicy() {
    OpenPage(Pages().m_PrivacyPolicyBaseURL);
}

// With an empty id the label shows a text of its own, so the player never sees the id text with a
// gap in it.
void UISetting::ShowUserId() {
    if (!m_LabelOfUserId)
        return;
    const std::string uuid = BackendManager::Instance()->GetUUID();
    TextManager* texts = TextManager::Instance();
    m_LabelOfUserId->setText(uuid.empty() ? texts->GetLocalText(kTEXT_NO_USER)
                                          : engine::format(texts->GetLocalText(kTEXT_USER_ID), uuid));
}

void UISetting::OnTouchCopyId() {
    const std::string uuid = BackendManager::Instance()->GetUUID();
    engine::App* app = engine::App::current();
    // With no id to copy or no running app to reach the clipboard through, the touch is refused
    // with the lock sound.
    if (uuid.empty() || !app) {
        Effect(kSFX::LOCK);
        return;
    }
    Effect(kSFX::CONFIRM);
    // The toast confirms the copy, so it is shown only after the platform reports success.
    if (!app->platform().setClipboardText(uuid)) {
        engine::logWarning("The user id could not be copied");
        return;
    }
    if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
        toast->Show(kTEXT_ID_COPIED, nullptr, 0, true);
}

// True means that the address was handed on for opening, not that a page or mail program actually
// appeared.
bool UISetting::OpenLink(const std::string& url) {
    if (!SettingRules::IsSafeLink(url)) {
        engine::logWarning("Refused to open a link that is not http, https or mailto: " + url);
        return false;
    }
    UtilManager::Instance()->OpenURL(url);
    return true;
}

// Changes colours only and does not disable the button. Either pointer may be null.
void UISetting::ColorControl(engine::ui::Sprite* sprite, engine::ui::Label* label, bool isOn) {
    if (sprite)
        sprite->setColor(isOn ? kBUTTON_ON : kBUTTON_SPRITE_OFF);
    if (label)
        label->setColor(isOn ? kBUTTON_ON : kBUTTON_LABEL_OFF);
}

// The lobby link is a callable that may be unset; an unset one counts as no story being played,
// which leaves the reset allowed.
bool UISetting::IsPlayingStory() const {
    const auto& playing = LobbyLinks::Get().m_IsPlayingStory;
    return playing && playing();
}
