/*
 * Both links open the same privacy-policy page. Agreeing marks the user as not age-restricted and
 * the policy as accepted, and saves the settings before the popup is closed.
 */
#include "game/screens/privacy/ui_privacy_age_agree_popup.h"

#include "game/frame/game_manager.h"
#include "game/screens/privacy/privacy_pages.h"
#include "game/user/data_manager.h"

void UIPrivacyAgeAgreePopup::OnTouchTerms() {
    PrivacyPages::OpenPrivacyPolicy();
}

void UIPrivacyAgeAgreePopup::OnTouchPrivacyPolicy() {
    PrivacyPages::OpenPrivacyPolicy();
}

void UIPrivacyAgeAgreePopup::OnTouchAgree() {
    SettingData& settings = DataManager::Instance().GetSettingData();
    settings.IS_AGE_RESTRICTED_USER = false;
    settings.IS_CHECK_POLICY = true;
    DataManager::Instance().SaveSettingData();
    GameManager::Instance()->Pop(this);
}
