#include "game/screens/title/ui_character_popup.h"

#include "engine/ui/label.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/game_manager.h"
#include "game/screens/title/network_account.h"
#include "game/tables/text_manager.h"

void UICharacterPopup::Initialization() {
    SLayer::Initialization();
}

void UICharacterPopup::Notify(EnumValue value) {
    if (static_cast<kNOTIFY>(value.m_Value) != kNOTIFY::GuestSignIn)
        return;
    m_Type = kNOTIFY::GuestSignIn;
    TextManager* texts = TextManager::Instance();
    if (m_LabelOfText)
        m_LabelOfText->setText(texts->GetBundleText(kTEXT_GUEST_QUESTION));
    if (m_LabelOfYes)
        m_LabelOfYes->setText(texts->GetBundleText(kTEXT_GUEST_YES));
    if (m_LabelOfNo)
        m_LabelOfNo->setText(texts->GetBundleText(kTEXT_GUEST_NO));
    SpriteManager::Instance()->UpdateFaceChip(m_SpriteOfCharacter, kGUEST_CHARACTER);
}

void UICharacterPopup::OnTouchYes() {
    if (m_Type == kNOTIFY::GuestSignIn)
        NetworkAccount::ReqSignIn(SettingData::kLOGIN_TYPE::Guest);
    GameManager::Instance()->Pop(this);
}

void UICharacterPopup::OnTouchNo() {
    GameManager::Instance()->Pop(this);
}

void UICharacterPopup::DisposeObject() {
    m_LabelOfText = m_LabelOfYes = m_LabelOfNo = nullptr;
    m_SpriteOfCharacter = nullptr;
    SLayer::DisposeObject();
}
