/*
 * Fills one pooled popup with a character picture, a line and a column of buttons, in one of four
 * variants. Notify picks the guest, hint or review variant from a number, while the critical
 * notice comes through ShowCriticalPopup because it needs a scene and an action. Each variant
 * first calls SetContent, which gives the previous buttons back, then adds its own through
 * AddButton, which also resizes the frame. Button actions hold a weak reference to the popup, so
 * one that runs after the popup is gone skips it. Initialization has to run before a variant is
 * shown, since it creates the button pool.
 */
#include "game/screens/title/ui_character_popup.h"

#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_toast.h"
#include "game/frame/util_manager.h"
#include "game/screens/title/network_account.h"
#include "game/screens/title/ui_custom_button.h"
#include "game/server/network_manager.h"
#include "game/services/sound_manager.h"
#include "game/shop/ad_manager.h"
#include "game/story/director/direction_table.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

// The critical notices by position: the line with a costume to change, the line without, the body.
struct CriticalLines {
    // Both line fields are bundle text codes, which SetContent passes to GetBundleText.
    int m_WithClothe;
    int m_Without;
    int m_Body;
};
constexpr std::array<CriticalLines, 3> kCRITICAL_LINES{{{1516, 1548, 3}, {1517, 1549, 2}, {1518, 1550, 5}}};

// Screens of the groups above this one, reached by their class names, and their notifications.
constexpr const char* kCLASS_EPISODE = "UIEpisode";
constexpr const char* kCLASS_STORY_PROGRESS = "UIStoryProgress";
constexpr const char* kCLASS_LOBBY = "UILobby";
constexpr const char* kCLASS_LOBBY_NAV = "UILobbyNav";
constexpr const char* kCLASS_SELECT = "UISelect";
constexpr const char* kCLASS_SHOP = "UIShop";
constexpr const char* kNAME_FIRST_BUTTON = "YesButton";
// Declared here with its own number because the receiving screen's header is not included; the
// number has to agree with what that screen expects. The same goes for the two enums below.
enum class kLOBBY_NAV_NOTIFY { ShowWardrobe = 4 };
STORY_ENUM_NAMES(kLOBBY_NAV_NOTIFY, ShowWardrobe)
enum class kSELECT_NOTIFY { ShowHint = 1 };
STORY_ENUM_NAMES(kSELECT_NOTIFY, ShowHint)
enum class kSHOP_NOTIFY { ShowPackage = 0 };
STORY_ENUM_NAMES(kSHOP_NOTIFY, ShowPackage)

void PlayEffect(kSFX sfx) {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayEffect(sfx);
}

void ShowToast(int bundleTextCode) {
    if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
        toast->Show(bundleTextCode, nullptr, 0, false);
}

}  // namespace

UICharacterPopup::CriticalNotice UICharacterPopup::CriticalNoticeOf(int position, bool withClothe) {
    if (position < 0 || position >= static_cast<int>(kCRITICAL_LINES.size()))
        return {};
    const CriticalLines& lines = kCRITICAL_LINES[static_cast<size_t>(position)];
    return {withClothe ? lines.m_WithClothe : lines.m_Without, lines.m_Body};
}

int UICharacterPopup::CriticalPosition(int sceneNumber) {
    DataManager& data = DataManager::Instance();
    // The user data is handed over when it exists; otherwise the table is built with a null user.
    const DirectionTable table(TableManager::Instance()->GetDirectionData(),
                               data.HasUserData() ? &data : nullptr);
    // Counted by critical scene: the episodes of one scene (its branches) share one notice, and a scene
    // with two episodes does not push the later scenes past the notices there are.
    int position = 0;
    for (const DirectionData& entry : table.GetDirectionDatas(DirectionData::kTYPE::Critical, false)) {
        if (entry.SCENE_NUMBER.CURRENT == sceneNumber)
            return position;
        ++position;
    }
    // CriticalNoticeOf turns this into an empty notice, so the popup still opens with its button
    // for a scene that is not listed.
    return -1;
}

// The confirm action is moved into the setup function and moved out again when that runs, hence
// the mutable lambda. The setup function is therefore good for one call; a second would find the
// action already moved from.
void UICharacterPopup::PushCriticalPopup(int sceneCumber, bool withClothe, Action callbackConfirm) {
    GameManager::Instance()->Push<UICharacterPopup>(
        ActionOf<UICharacterPopup*>(
            [sceneCumber, withClothe, confirm = std::move(callbackConfirm)](UICharacterPopup* popup) mutable {
                popup->ShowCriticalPopup(sceneCumber, withClothe, std::move(confirm));
            }),
        Constants::kPATH_UI_CHARACTER_POPUP);
}

void UICharacterPopup::Initialization() {
    SLayer::Initialization();
    PoolManager* pools = PoolManager::Instance();
    // The pool is shared by all character popups, so it is created by the first one and found by
    // the later ones. AddButton takes its buttons from it.
    if (!pools->HasKey<UICustomButton>())
        pools->Create<UICustomButton>(Constants::kPATH_UI_CUSTOM_BUTTON, 2);
}

void UICharacterPopup::Notify(EnumValue value) {
    // The cast is unchecked: a number that matches no case falls to the default and leaves the
    // popup as it is.
    switch (static_cast<kNOTIFY>(value.m_Value)) {
        case kNOTIFY::GuestSignIn:
            ShowGuestSignIn();
            break;
        case kNOTIFY::Hint:
            ShowHint();
            break;
        case kNOTIFY::Review:
            ShowReview();
            break;
        default:
            // The critical notice comes with its scene through ShowCriticalPopup.
            break;
    }
}

// Common first step of the variants. The old buttons go back before new ones are added, so showing
// a second variant on the same popup replaces the first column instead of extending it.
void UICharacterPopup::SetContent(int lineCode, int bodyNumber) {
    ClearButtons();
    m_BodyNumber = bodyNumber;
    if (m_LabelOfText)
        m_LabelOfText->setText(lineCode != 0 ? TextManager::Instance()->GetBundleText(lineCode)
                                             : std::string());
    if (m_TextureOfCharacter) {
        // Cleared first so that a reused popup does not keep its previous character when the body
        // number is 0.
        m_TextureOfCharacter->setTexture(nullptr);
        if (bodyNumber != 0)
            SpriteManager::Instance()->UpdateCharacterBody(m_TextureOfCharacter, bodyNumber);
        // The body picture is a full standing figure; it is shown scaled to the popup's picture height.
        const int height = m_TextureOfCharacter->height();
        // The width is multiplied before the division, which keeps the ratio in whole numbers: a
        // 600 x 1200 picture with a limit of 800 becomes 600 * 800 / 1200 = 400 wide and 800 high.
        // Dividing first would give 800 / 1200 = 0. The height check also rules out a division by
        // zero.
        if (m_CharacterMaxHeight > 0 && height > m_CharacterMaxHeight)
            m_TextureOfCharacter->setSize(m_TextureOfCharacter->width() * m_CharacterMaxHeight / height,
                                          m_CharacterMaxHeight);
        // Without a texture the widget is switched off, and a later variant with a picture
        // switches it on again.
        m_TextureOfCharacter->gameObject().setActive(m_TextureOfCharacter->texture() != nullptr);
    }
}

void UICharacterPopup::ShowGuestSignIn() {
    SetContent(kTEXT_GUEST_QUESTION, kGUEST_BODY);
    engine::Weak<UICharacterPopup> self(this);
    AddButton(
        kBUTTON::Purple, kTEXT_GUEST_YES, true,
        [self] {
            // The request does not depend on the popup, so it goes out before the weak reference
            // is checked. The popup closes without waiting for the result.
            NetworkAccount::ReqSignIn(SettingData::kLOGIN_TYPE::Guest);
            if (UICharacterPopup* popup = self.get())
                popup->Close();
        },
        kBUTTON_HEIGHT);
    AddButton(
        kBUTTON::BigDisable, kTEXT_GUEST_NO, true,
        [self] {
            if (UICharacterPopup* popup = self.get())
                popup->Close();
        },
        kBUTTON_HEIGHT);
}

void UICharacterPopup::ShowHint() {
    SetContent(kTEXT_HINT_QUESTION, kHINT_BODY);
    engine::Weak<UICharacterPopup> self(this);
    // This button does not close the popup by itself: WatchHintAd closes it on a reward, so after
    // a failed ad the other choices are still there.
    AddButton(
        kBUTTON::Purple, kTEXT_HINT_AD, true,
        [self] {
            if (UICharacterPopup* popup = self.get())
                popup->WatchHintAd();
        },
        kBUTTON_HEIGHT);
    AddButton(
        kBUTTON::Purple, kTEXT_HINT_SHOP, true,
        [self] {
            if (UICharacterPopup* popup = self.get())
                popup->OpenShop();
        },
        kBUTTON_HEIGHT);
    // The caption is a local text, not a bundle text, hence the false; the two buttons above use
    // bundle codes.
    AddButton(
        kBUTTON::BigDisable, PopupManager::Instance()->GetBtnCancelTextCode(), false,
        [self] {
            if (UICharacterPopup* popup = self.get())
                popup->Close();
        },
        kBUTTON_HEIGHT);
}

void UICharacterPopup::ShowReview() {
    SetContent(kTEXT_REVIEW_QUESTION, kREVIEW_BODY);
    engine::Weak<UICharacterPopup> self(this);
    AddButton(
        kBUTTON::Purple, PopupManager::Instance()->GetBtnConfirmTextCode(), false,
        [self] {
            if (UICharacterPopup* popup = self.get())
                popup->OpenReviewPage();
        },
        kBUTTON_HEIGHT);
    AddButton(
        kBUTTON::BigDisable, kTEXT_REVIEW_LATER, true,
        [self] {
            if (UICharacterPopup* popup = self.get())
                popup->Close();
        },
        kBUTTON_HEIGHT);
}

void UICharacterPopup::OpenReviewPage() {
    const ServerData* server = DataManager::Instance().GetServerData();
    // Without server data or an address there is nothing to open, so the popup closes and no
    // review is requested.
    if (!server || server->URL.empty()) {
        engine::logWarning("No store page to review");
        Close();
        return;
    }
    engine::Weak<UICharacterPopup> self(this);
    // The popup may be gone when this callback runs. The review request is sent regardless, and
    // only the closing depends on the weak reference.
    UtilManager::Instance()->OpenURL(server->URL, [self] {
        if (NetworkManager* network = NetworkManager::Instance())
            network->ReqReview(nullptr);
        if (UICharacterPopup* popup = self.get())
            popup->Close();
    });
}

void UICharacterPopup::WatchHintAd() {
    AdManager* ads = AdManager::Instance();
    // The popup stays open here, so the player can still choose the shop or cancel.
    if (!ads) {
        ShowToast(kTEXT_AD_FAILED);
        return;
    }
    // Paused before the ad starts; the callback below starts the music again first, whatever state
    // it receives, so a failed ad does not leave the game silent.
    if (SoundManager* sound = SoundManager::Instance())
        sound->PauseBGM();
    engine::Weak<UICharacterPopup> self(this);
    ads->ShowRewardedVideo([self](AdManager::kSTATE state) {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayBGM();
        switch (state) {
            case AdManager::kSTATE::Failed:
            case AdManager::kSTATE::FailedToDisplay:
                ShowToast(kTEXT_AD_FAILED);
                break;
            case AdManager::kSTATE::Rewarded:
            case AdManager::kSTATE::FreeRewarded:
                // The select screen is told to show the hint even if this popup has gone in the
                // meantime; both reward states count the same.
                GameManager::Instance()->NotifyByName(kCLASS_SELECT, kSELECT_NOTIFY::ShowHint);
                if (UICharacterPopup* popup = self.get())
                    popup->Close();
                break;
            // Other states neither close the popup nor show a message.
            default:
                break;
        }
    });
}

void UICharacterPopup::OpenShop() {
    // The shop is notified only after its push succeeded, because the notification looks the
    // screen up by class name. The popup closes in either case, and since Close names this popup,
    // a shop pushed above it is not the layer being popped.
    if (GameManager::IsBuilt(Constants::kPATH_UI_SHOP) &&
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_SHOP, nullptr))
        GameManager::Instance()->NotifyByName(kCLASS_SHOP, kSHOP_NOTIFY::ShowPackage);
    Close();
}

void UICharacterPopup::ShowCriticalPopup(int sceneCumber, bool withClothe, Action callbackConfirm) {
    const CriticalNotice notice = CriticalNoticeOf(CriticalPosition(sceneCumber), withClothe);
    SetContent(notice.m_Line, notice.m_Body);
    engine::Weak<UICharacterPopup> self(this);
    // With a costume to change the popup offers the wardrobe alone, and callbackConfirm is dropped
    // without being run.
    if (withClothe) {
        AddButton(
            kBUTTON::Purple, kTEXT_GO_TO_WARDROBE, true,
            [self] {
                if (UICharacterPopup* popup = self.get())
                    popup->GoToWardrobe();
            },
            kCRITICAL_BUTTON_HEIGHT);
        return;
    }
    AddButton(
        kBUTTON::BigDisable, kTEXT_CRITICAL_CONFIRM, true,
        [self, confirm = std::move(callbackConfirm)] {
            // The popup closes before the action runs, so a screen opened by the action does not
            // come up over this notice. Closing can clear the button's stored action; the copy
            // that UICustomButton::OnTouch holds keeps `confirm` alive until it returns.
            if (UICharacterPopup* popup = self.get())
                popup->Close();
            if (confirm)
                confirm();
        },
        kCRITICAL_BUTTON_HEIGHT);
}

void UICharacterPopup::GoToWardrobe() {
    GameManager* gm = GameManager::Instance();
    // The lobby and episode screens stand above this group: they are reached by their class names.
    gm->Pop(gm->FindByName(kCLASS_EPISODE));
    gm->Pop(gm->FindByName(kCLASS_STORY_PROGRESS));
    // From here on no member of the popup is used, only the local manager pointer, because closing
    // may already have disposed of it. The lobby is shown before its navigation is asked for the
    // wardrobe.
    Close();
    if (SLayer* lobby = gm->FindByName(kCLASS_LOBBY))
        lobby->Show();
    gm->NotifyByName(kCLASS_LOBBY_NAV, kLOBBY_NAV_NOTIFY::ShowWardrobe);
}

UICustomButton* UICharacterPopup::AddButton(kBUTTON buttonType, int textCode, bool isBundle, Action callback,
                                            int height) {
    // Without a grid the buttons hang directly under the popup, and no layout is requested for
    // them.
    engine::Transform* column = m_GridOfButtons ? &m_GridOfButtons->transform() : &CacheTransform();
    UICustomButton* button = PoolManager::Instance()->Pop<UICustomButton>(column);
    // The variants ignore the returned pointer, so a missing button leaves the popup with one
    // choice less rather than stopping it.
    if (!button) {
        engine::logWarning("No character popup button to show");
        return nullptr;
    }
    // The first button goes on in every variant; unattended runs press it by this name.
    button->CacheGameObject().setName(m_Buttons.empty() ? kNAME_FIRST_BUTTON
                                                        : "Button" + std::to_string(m_Buttons.size()));
    // Sets the look, caption, size and action afresh, so nothing from the button's previous use
    // shows.
    button->UpdateUI(buttonType, textCode, isBundle, std::move(callback), height);
    // Added after the naming, which uses the old count (YesButton, Button1, Button2), and before
    // FitFrame, which needs the new one.
    m_Buttons.push_back(button);
    if (m_GridOfButtons)
        m_GridOfButtons->repositionLater();
    FitFrame();
    return button;
}

// The centre is placed half a height below the fixed top edge. With a top of 300, a base height of
// 400 and cells of 80, two buttons give a height of 560 and a centre at 300 - 280 = 20; a third
// gives 640 and -20, and the top stays at 300. Dividing by 2.0f keeps the half unit of an odd
// height.
void UICharacterPopup::FitFrame() {
    if (!m_SpriteOfFrame)
        return;
    const int height = m_FrameBaseHeight + m_ButtonCellHeight * static_cast<int>(m_Buttons.size());
    m_SpriteOfFrame->setSize(m_SpriteOfFrame->width(), height);
    m_SpriteOfFrame->transform().setLocalPosition({0, m_FrameTop - height / 2.0f, 0});
}

void UICharacterPopup::OnEscapeEvent() {
    PlayEffect(kSFX::CANCEL);
    Close();
}

void UICharacterPopup::Close() {
    GameManager::Instance()->Pop(this);
}

// Each button drops its action before it returns to the pool, so an idle button does not hold on
// to captured objects. Emptying the list makes a repeated call harmless: SetContent and
// DisposeObject both come here.
void UICharacterPopup::ClearButtons() {
    std::vector<SObject*> idle;
    for (UICustomButton* button : m_Buttons) {
        if (!button)
            continue;
        button->DisposeObject();
        idle.push_back(button);
    }
    m_Buttons.clear();
    if (!idle.empty())
        PoolManager::Instance()->Push<UICustomButton>(idle);
}

void UICharacterPopup::DisposeObject() {
    // Runs before the base class is disposed, so the shared pool gets its buttons back.
    ClearButtons();
    m_LabelOfText = nullptr;
    m_TextureOfCharacter = nullptr;
    m_GridOfButtons = nullptr;
    m_SpriteOfFrame = nullptr;
    SLayer::DisposeObject();
}
