/*
 * Looks up the privacy-policy address in the "ServiceSetting" record and hands it to the running
 * app to open. The lookup turns each failure it checks for into an empty string, so the opener has
 * one case to test.
 */
#include "game/screens/privacy/privacy_pages.h"

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/res/settings.h"
#include "game/tables/localization_settings.h"

namespace PrivacyPages {

std::string PrivacyPolicyAddress(const std::string& language) {
    std::optional<engine::json::Value> record = engine::loadSettings("ServiceSetting");
    const char* key = language == "Korean" ? "m_PrivacyPolicyKoreanURL" : "m_PrivacyPolicyEnglishURL";
    if (!record || !record->is_object())
        return {};
    // The type is tested before the read, so an entry that is not a string counts as no address.
    auto found = record->find(key);
    return found != record->end() && found->is_string() ? found->get<std::string>() : std::string();
}

void OpenPrivacyPolicy() {
    const std::string address = PrivacyPolicyAddress(LocalizationSettings::Instance()->GetCurrentLanguage());
    if (address.empty()) {
        engine::logWarning("No address for the privacy policy");
        return;
    }
    if (engine::App* app = engine::App::current())
        app->openUrl(address);
}

}  // namespace PrivacyPages
