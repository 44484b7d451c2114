/*
 * Forwards the record's and the protocol's calls to the manager singletons of the running game or
 * to callbacks in GameEnvironmentHooks. Where a hook is unset, the call falls back to a manager,
 * to a fixed value or to doing nothing. Whatever needs the GameManager goes through
 * LiveGameManager, so it is dropped or gives a default while none exists. The only state kept here
 * is the count of running requests, which ties ShowNetworkProgress to HideNetworkProgress.
 */
#include "game/environment/game_environment.h"

#include "engine/core/calendar.h"
#include "engine/core/log.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_base_network_progress.h"
#include "game/frame/popups/ui_toast.h"
#include "game/frame/preference_manager.h"
#include "game/frame/util_manager.h"
#include "game/server/network_manager.h"
#include "game/services/backend_manager.h"
#include "game/services/event_manager.h"
#include "game/tables/localization_settings.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"
#include "sdk/auth/auth_service.h"

namespace {

// The name every notice is delivered under; receivers read it with EnumExtension::Parse of their own enum.
EnumValue NoticeValue(std::string_view name) {
    // Only the name is filled in and m_Value stays 0, so a receiver must not go by the number. The
    // name is a view, not a copy; the literals from TargetOf live as long as the program.
    EnumValue value;
    value.m_Name = name;
    return value;
}

// Callers must test the result: nullptr means that no GameManager exists, and asking here does not
// call Instance() in that case.
GameManager* LiveGameManager() {
    return GameManager::HasInstance() ? GameManager::Instance() : nullptr;
}

}  // namespace

// The static is made on the first call, so hooks can be set in any start-up order. They stay set
// until someone clears them, also across a restart.
GameEnvironmentHooks& GameEnvironmentHooks::Get() {
    static GameEnvironmentHooks hooks;
    return hooks;
}

// The returned function asks for the current user at each call, so it follows a sign-in or
// sign-out that happens later. It keeps only the raw pointer; a null `auth` gives an empty id.
std::function<std::string()> GameEnvironmentHooks::UserIdOf(const sdk::AuthService* auth) {
    return [auth]() -> std::string {
        if (!auth || !auth->currentUser())
            return {};
        return auth->currentUser()->m_Uid;
    };
}

GameEnvironment::NoticeTarget GameEnvironment::TargetOf(UserNotice notice) {
    switch (notice) {
        case UserNotice::TopBarUpdateCash:
            return {"UITopBar", "UpdateCash"};
        case UserNotice::TopBarUpdateHint:
            return {"UITopBar", "UpdateHint"};
        case UserNotice::TopBarUpdateTicket:
            return {"UITopBar", "UpdateTicket"};
        case UserNotice::ShopRefreshTopBar:
            return {"UIShop", "RefreshTopBar"};
        case UserNotice::ShopShowPackage:
            return {"UIShop", "ShowPackage"};
        case UserNotice::LobbyCheckNewMail:
            return {"UILobby", "CheckNewMail"};
    }
    // A notice without a case ends here with an empty screen name, which Notify takes as nothing
    // to send.
    return {};
}

void GameEnvironment::Notify(UserNotice notice) {
    NoticeTarget target = TargetOf(notice);
    if (target.m_Screen.empty())
        return;
    if (GameManager* game = LiveGameManager())
        game->NotifyByName(target.m_Screen, NoticeValue(target.m_Notify));
}

void GameEnvironment::SetAdsIgnore(bool ignore) {
    if (const auto& hook = GameEnvironmentHooks::Get().m_SetAdsIgnore)
        hook(ignore);
}

bool GameEnvironment::IsShopLive() const {
    if (const auto& hook = GameEnvironmentHooks::Get().m_IsShopLive)
        return hook();
    // Without a GameManager the test stops at `game` and the shop counts as closed.
    GameManager* game = LiveGameManager();
    return game && game->FindByName("UIShop") != nullptr;
}

void GameEnvironment::PushShop() {
    if (const auto& hook = GameEnvironmentHooks::Get().m_PushShop)
        hook();
}

void GameEnvironment::ShowToast(int serverText) {
    UIToast* toast = PoolManager::Instance()->Pop<UIToast>();
    // The toast pool is created by Initialization::DefaultSetup and cleared by a restart, so a
    // call outside that span can come up empty. The text is then only logged by its number.
    if (!toast) {
        engine::logWarning("No toast in the pool for server text " + std::to_string(serverText));
        return;
    }
    toast->Show(serverText, nullptr, 0.0f, false);
}

std::string GameEnvironment::LanguageId() const {
    return LocalizationSettings::Instance()->GetCurrentLanguage();
}

std::string GameEnvironment::ServerText(int number) const {
    return TextManager::Instance()->GetBundleText(number);
}

std::optional<UserItemInfo> GameEnvironment::FindItem(int itemCode) const {
    const ItemData* item = TableManager::Instance()->GetItemData(itemCode);
    // An unknown code gives nullopt, which keeps it apart from a real item whose type or character
    // code is 0.
    if (!item)
        return std::nullopt;
    return UserItemInfo{static_cast<int>(item->ITEM_TYPE), item->CHAR_CODE};
}

bool GameEnvironment::HasMission(int index) const {
    return TableManager::Instance()->GetMissionData(index) != nullptr;
}

int GameEnvironment::PickMission(int excludeIndex) {
    return TableManager::Instance()->PickMission(excludeIndex);
}

int GameEnvironment::CurrentDirectionIndex() const {
    const auto& hook = GameEnvironmentHooks::Get().m_CurrentDirectionIndex;
    return hook ? hook() : 0;
}

std::int64_t GameEnvironment::ServerNow() const {
    // Before the first server status the server clock would read 1970; the device clock is the better guess.
    if (!DataManager::Instance().HasServerData())
        return engine::systemNowEpochMs();
    if (NetworkManager* network = NetworkManager::Instance())
        return network->GetCurrentTime();
    // Without a NetworkManager the time is the last server time in milliseconds plus the ticked
    // seconds: a ServerDT of 1000000 and a Tick of 2.5 give 1002500. The sum is right only if the
    // tick was cleared when ServerDT was taken.
    return DataManager::Instance().ServerDT() + static_cast<std::int64_t>(Tick() * 1000.0);
}

void GameEnvironment::ClearTick() {
    if (GameManager* game = LiveGameManager())
        game->ClearTick();
}

// Seconds, as ServerNow multiplies them by 1000. With no GameManager the 0 leaves ServerNow's last
// fallback at the bare ServerDT.
double GameEnvironment::Tick() const {
    GameManager* game = LiveGameManager();
    return game ? game->GetTick() : 0.0;
}

std::string GameEnvironment::LoadPreference(std::string_view key) const {
    return PreferenceManager::Instance()->LoadString(key);
}

void GameEnvironment::SavePreference(std::string_view key, std::string_view text) {
    PreferenceManager::Instance()->SaveString(key, text);
}

void GameEnvironment::ShowNetworkProgress() {
    ++m_RunningRequests;
    // Shown on every start: a restart may have replaced the overlay while an older request still ran.
    if (GameManager* game = LiveGameManager())
        game->Show<UINetworkProgress>();
}

void GameEnvironment::HideNetworkProgress() {
    // A hide without a matching show leaves the count at 0. If it went to -1, two later shows
    // would count as 1 and the first end would hide the overlay while the other request still ran.
    if (m_RunningRequests > 0)
        --m_RunningRequests;
    // Two starts and one end leave 1, so the overlay stays; the second end reaches 0 and hides it.
    if (m_RunningRequests > 0)
        return;
    if (GameManager* game = LiveGameManager())
        game->Hide<UINetworkProgress>();
}

void GameEnvironment::ShowQuitPopup(int bundleText) {
    // The back key cannot close it; its one button quits.
    if (!PopupManager::Instance()->ShowPopup(bundleText, true, [] { UtilManager::Instance()->KillApp(); }))
        engine::logError("No popup for bundle text " + std::to_string(bundleText));
}

// A hook that is set decides alone: its empty answer is not replaced by the backend's id. Without
// a hook the id is empty while no BackendManager exists.
std::string GameEnvironment::GetUUID() const {
    if (const auto& hook = GameEnvironmentHooks::Get().m_UserId)
        return hook();
    return BackendManager::HasInstance() ? BackendManager::Instance()->GetUUID() : std::string();
}

// The hook adds to the report and does not replace it: ShopPurchase runs first whether or not a
// hook is set.
void GameEnvironment::ReportPurchase(int shopIndex) {
    EventManager::Instance()->ShopPurchase(shopIndex);
    if (const auto& hook = GameEnvironmentHooks::Get().m_ReportPurchase)
        hook(shopIndex);
}
