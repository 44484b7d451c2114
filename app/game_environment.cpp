/*
 * Answers the server layer's questions by forwarding them to the game's singletons. Nothing is
 * cached here, so a language or clock change shows at the next call.
 */
#include "app/game_environment.h"

#include "engine/app/app.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/preference_manager.h"
#include "game/server/network_manager.h"
#include "game/services/backend_manager.h"
#include "game/tables/localization_settings.h"
#include "game/tables/text_manager.h"

std::string GameEnvironment::LanguageId() const {
    return LocalizationSettings::Instance()->GetCurrentLanguage();
}
std::string GameEnvironment::ServerText(int number) const {
    return TextManager::Instance()->GetBundleText(number);
}
std::int64_t GameEnvironment::ServerNow() const {
    NetworkManager* network = NetworkManager::Instance();
    // Without a network manager the time is 0, so callers must be ready for zero.
    return network ? network->GetCurrentTime() : 0;
}
void GameEnvironment::ClearTick() {
    if (GameManager::HasInstance())
        GameManager::Instance()->ClearTick();
}
double GameEnvironment::Tick() const {
    // HasInstance is asked first, so reading the tick does not touch a manager that is not there;
    // the result is then 0.
    return GameManager::HasInstance() ? GameManager::Instance()->GetTick() : 0.0;
}
std::string GameEnvironment::GetUUID() const {
    return BackendManager::HasInstance() ? BackendManager::Instance()->GetUUID() : std::string();
}
std::string GameEnvironment::LoadPreference(std::string_view key) const {
    return PreferenceManager::Instance()->LoadString(key);
}
void GameEnvironment::SavePreference(std::string_view key, std::string_view text) {
    PreferenceManager::Instance()->SaveString(key, text);
}
void GameEnvironment::ShowQuitPopup(int bundleText) {
    // The quit runs from the popup's callback, and does nothing if no app is current by then.
    PopupManager::Instance()->ShowPopup(bundleText, true, [] {
        if (engine::App* app = engine::App::current())
            app->quit();
    });
}
