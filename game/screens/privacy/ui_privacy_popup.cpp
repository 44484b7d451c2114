/*
 * Collects the player's age and the personalised-ad choice and stores both in the setting data.
 * The age label is the source of the age: the picker's answer is written there, and
 * UpdateContinueButton reads it back into m_Age and colours the button. Continue reads it once
 * more, then either asks for an age or saves and closes.
 */
#include "game/screens/privacy/ui_privacy_popup.h"

#include <charconv>

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_toast.h"
#include "game/screens/privacy/privacy_pages.h"
#include "game/screens/privacy/ui_age_popup.h"
#include "game/services/privacy_manager.h"
#include "game/tables/constants.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

void UIPrivacyPopup::Initialization() {
    SLayer::Initialization();
    m_IsPersonalAd = false;
    // The check mark must start in step with m_IsPersonalAd, because each touch flips the flag and
    // copies it here.
    if (m_RootOfCheckPersonalAd)
        m_RootOfCheckPersonalAd->setActive(false);
    if (m_LabelOfAge)
        m_LabelOfAge->setText(TextManager::Instance()->GetLocalText(kTEXT_TAP_TO_CHOOSE));
    UpdateContinueButton();
}

int UIPrivacyPopup::GetAge() const {
    if (!m_LabelOfAge)
        return -1;
    const std::string text(m_LabelOfAge->text());
    int age = 0;
    // The whole text has to be a number: the "tap to choose" text, "12a", "0" and an overflowing
    // value all give -1.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), age);
    if (error != std::errc() || end != text.data() + text.size() || age <= 0)
        return -1;
    return age;
}

void UIPrivacyPopup::SetAge(int age) {
    if (m_LabelOfAge)
        m_LabelOfAge->setText(std::to_string(age));
    UpdateContinueButton();
}

void UIPrivacyPopup::UpdateContinueButton() {
    m_Age = GetAge();
    if (m_SpriteOfBtnContinue)
        m_SpriteOfBtnContinue->setSpriteName(m_Age > 0 ? "bt_purple" : "bt_gray");
}

void UIPrivacyPopup::OnTouchAge() {
    // The picker's callback holds a weak reference, so an answer that comes after this popup is
    // gone is dropped.
    engine::Weak<UIPrivacyPopup> self(this);
    const int age = m_Age;
    GameManager::Instance()->Push<UIAgePopup>(
        [self, age](UIAgePopup* picker) {
            picker->UpdateUI(
                [self](int chosen) {
                    if (UIPrivacyPopup* popup = self.get())
                        popup->SetAge(chosen);
                },
                age);
        },
        Constants::kPATH_UI_AGE_POPUP);
}

void UIPrivacyPopup::OnTouchTerms() {
    PrivacyPages::OpenPrivacyPolicy();
}

void UIPrivacyPopup::OnTouchPrivacyPolicy() {
    PrivacyPages::OpenPrivacyPolicy();
}

void UIPrivacyPopup::OnTouchPersonalAd() {
    m_IsPersonalAd = !m_IsPersonalAd;
    if (m_RootOfCheckPersonalAd)
        m_RootOfCheckPersonalAd->setActive(m_IsPersonalAd);
}

void UIPrivacyPopup::OnTouchContinue() {
    UpdateContinueButton();
    // The button is only coloured grey, not disabled, so a missing age is caught here and nothing
    // is stored.
    if (m_Age <= 0) {
        if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
            toast->Show(kTEXT_SELECT_AGE, nullptr, 0.0f, true);
        return;
    }
    const bool belowAge = m_Age < PrivacyManager::kAGE_OF_CONSENT;
    const bool personal = m_IsPersonalAd && !belowAge;
    SettingData& settings = DataManager::Instance().GetSettingData();
    settings.IS_PERSONAL_AD = personal;
    settings.IS_DO_NOT_SELL = !personal;
    settings.IS_AGE_RESTRICTED_USER = belowAge;
    settings.IS_CHECK_POLICY = true;
    DataManager::Instance().SaveSettingData();
    GameManager::Instance()->Pop(this);
}
