#include "game/screens/title/ui_character_popup.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_widget.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/title/network_account.h"
#include "game/screens/title/ui_custom_button.h"
#include "game/services/sound_manager.h"
#include "game/tables/constants.h"
#include "game/tables/text_manager.h"

namespace {

// The critical notices by position: the line with a costume to change, the line without, the body.
struct CriticalLines {
    int m_WithClothe;
    int m_Without;
    int m_Body;
};
constexpr std::array<CriticalLines, 3> kCRITICAL_LINES{{{1516, 1548, 3}, {1517, 1549, 2}, {1518, 1550, 5}}};

// Notifications of screens this popup reaches by their class names.
enum class kSELECT_NOTIFY { ShowHint = 1 };
STORY_ENUM_NAMES(kSELECT_NOTIFY, ShowHint)

}  // namespace

UICharacterPopup::CriticalNotice UICharacterPopup::CriticalNoticeOf(int position, bool withClothe) {
    if (position < 0 || position >= static_cast<int>(kCRITICAL_LINES.size()))
        return {};
    const CriticalLines& lines = kCRITICAL_LINES[static_cast<size_t>(position)];
    return {withClothe ? lines.m_WithClothe : lines.m_Without, lines.m_Body};
}

int UICharacterPopup::CriticalPosition(int sceneNumber) {
    int position = 0;
    for (const DirectionData* entry :
         LobbyLinks::Get().m_GetDirectionDatas(DirectionData::kTYPE::Critical, true)) {
        if (entry && entry->SCENE_NUMBER.CURRENT == sceneNumber)
            return position;
        ++position;
    }
    return -1;
}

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
    if (!pools->HasKey<UICustomButton>())
        pools->Create<UICustomButton>(Constants::kPATH_UI_CUSTOM_BUTTON, 2);
}

void UICharacterPopup::Notify(EnumValue value) {
    switch (static_cast<kNOTIFY>(value.m_Value)) {
        case kNOTIFY::GuestSignIn:
            ShowGuestSignIn();
            break;
        case kNOTIFY::Hint:
            ShowHint();
            break;
        default:
            // The critical notice comes with its scene through ShowCriticalPopup.
            break;
    }
}

void UICharacterPopup::SetContent(int lineCode, int bodyNumber) {
    ClearButtons();
    m_BodyNumber = bodyNumber;
    if (m_LabelOfText)
        m_LabelOfText->setText(lineCode != 0 ? TextManager::Instance()->GetBundleText(lineCode)
                                             : std::string());
    if (m_TextureOfCharacter) {
        m_TextureOfCharacter->setTexture(nullptr);
        if (bodyNumber != 0)
            SpriteManager::Instance()->UpdateCharacterBody(m_TextureOfCharacter, bodyNumber);
        // The body picture is a full standing figure; it is shown scaled to the popup's picture height.
        const int height = m_TextureOfCharacter->height();
        if (m_CharacterMaxHeight > 0 && height > m_CharacterMaxHeight)
            m_TextureOfCharacter->setSize(m_TextureOfCharacter->width() * m_CharacterMaxHeight / height,
                                          m_CharacterMaxHeight);
        m_TextureOfCharacter->gameObject().setActive(m_TextureOfCharacter->texture() != nullptr);
    }
}

void UICharacterPopup::ShowGuestSignIn() {
    SetContent(kTEXT_GUEST_QUESTION, kGUEST_BODY);
    engine::Weak<UICharacterPopup> self(this);
    AddButton(
        kBUTTON::Purple, kTEXT_GUEST_YES, true,
        [self] {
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
    AddButton(
        kBUTTON::BigDisable, PopupManager::Instance()->GetBtnCancelTextCode(), false,
        [self] {
            if (UICharacterPopup* popup = self.get())
                popup->Close();
        },
        kBUTTON_HEIGHT);
}

void UICharacterPopup::WatchHintAd() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PauseBGM();
    engine::Weak<UICharacterPopup> self(this);
    LobbyLinks::Get().m_ShowRewardedVideo([self](kAD_STATE state) {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayBGM();
        switch (state) {
            case kAD_STATE::Failed:
            case kAD_STATE::FailedToDisplay:
                LobbyFeedback::ShowToast(kTEXT_AD_FAILED);
                break;
            case kAD_STATE::Rewarded:
            case kAD_STATE::FreeRewarded:
                ScreenCalls::Notify("UISelect", kSELECT_NOTIFY::ShowHint);
                if (UICharacterPopup* popup = self.get())
                    popup->Close();
                break;
            default:
                break;
        }
    });
}

void UICharacterPopup::OpenShop() {
    if (GameManager::IsBuilt(Constants::kPATH_UI_SHOP) &&
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_SHOP, nullptr))
        ScreenCalls::Notify("UIShop", kSHOP_NOTIFY::ShowPackage);
    Close();
}

void UICharacterPopup::ShowCriticalPopup(int sceneCumber, bool withClothe, Action callbackConfirm) {
    const CriticalNotice notice = CriticalNoticeOf(CriticalPosition(sceneCumber), withClothe);
    SetContent(notice.m_Line, notice.m_Body);
    engine::Weak<UICharacterPopup> self(this);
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
            if (UICharacterPopup* popup = self.get())
                popup->Close();
            if (confirm)
                confirm();
        },
        kCRITICAL_BUTTON_HEIGHT);
}

void UICharacterPopup::GoToWardrobe() {
    GameManager* gm = GameManager::Instance();
    // The episode screens stand above this group: they are closed by their class names.
    gm->Pop(ScreenCalls::Find("UIEpisode"));
    gm->Pop(ScreenCalls::Find("UIStoryProgress"));
    Close();
    gm->Show<UILobby>();
    gm->Notify<UILobbyNav>(UILobbyNav::kNOTIFY::ShowWardrobe);
}

UICustomButton* UICharacterPopup::AddButton(kBUTTON buttonType, int textCode, bool isBundle, Action callback,
                                            int height) {
    engine::Transform* column = m_GridOfButtons ? &m_GridOfButtons->transform() : &CacheTransform();
    UICustomButton* button = PoolManager::Instance()->Pop<UICustomButton>(column);
    if (!button) {
        engine::logWarning("No character popup button to show");
        return nullptr;
    }
    button->UpdateUI(buttonType, textCode, isBundle, std::move(callback), height);
    m_Buttons.push_back(button);
    if (m_GridOfButtons)
        m_GridOfButtons->repositionLater();
    return button;
}

void UICharacterPopup::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    Close();
}

void UICharacterPopup::Close() {
    GameManager::Instance()->Pop(this);
}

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
    ClearButtons();
    m_LabelOfText = nullptr;
    m_TextureOfCharacter = nullptr;
    m_GridOfButtons = nullptr;
    SLayer::DisposeObject();
}
