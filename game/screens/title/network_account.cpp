/*
 * Signs the player in through the chosen provider and sends the two account calls, restore and
 * delete, to the game server. A sign-in runs in two stages: ReqSignIn starts the provider's part,
 * ResSignIn receives its state and asks for the user record, and the title is notified of success
 * or failure at the end. The requested type waits in s_LoginType and in the network manager, and
 * the confirmed type replaces it in both once the record has arrived. The two account calls leave
 * that state alone and report only through their callback.
 */
#include "game/screens/title/network_account.h"

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "game/frame/game_manager.h"
#include "game/screens/title/ui_title.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/services/privacy_manager.h"
#include "game/shop/ad_start.h"
#include "game/shop/offerwall_manager.h"
#include "game/user/data_manager.h"
#include "sdk/auth/auth_service.h"

using kAUTH_STATE = BackendManager::kAUTH_STATE;

void NetworkAccount::ReqSignIn(kLOGIN_TYPE type) {
    // ResSignIn receives only a state, so the requested type has to be stored here before the
    // provider is asked.
    s_LoginType = type;
    if (NetworkManager* network = NetworkManager::Instance())
        network->m_LoginType = type;
    BackendManager* backend = BackendManager::Instance();
    auto result = [](kAUTH_STATE state) { ResSignIn(state); };
    switch (type) {
        case kLOGIN_TYPE::Google:
            backend->SignInWithGoogle(result);
            break;
        case kLOGIN_TYPE::PlayGames:
            backend->SignInWithPlayGames(result);
            break;
        case kLOGIN_TYPE::Facebook:
            backend->SignInWithFacebook(result);
            break;
        case kLOGIN_TYPE::Apple:
            backend->SignInWithApple(result);
            break;
        case kLOGIN_TYPE::GameCenter:
            backend->SignInWithGameCenter(result);
            break;
        // Guest has no case of its own, so it lands here together with None.
        default:
            backend->SignInGuest(result);
            break;
    }
}

NetworkAccount::kLOGIN_TYPE NetworkAccount::UpdateLoginType(kLOGIN_TYPE requested) {
    BackendManager* backend = BackendManager::Instance();
    // Tested first: without a user ID, neither the anonymous flag nor the provider list is looked
    // at.
    if (backend->GetUUID().empty())
        return kLOGIN_TYPE::None;
    if (backend->IsAnonymous())
        return kLOGIN_TYPE::Guest;
    kLOGIN_TYPE type = requested;
    // A Play Games entry decides the type wherever it stands in the list, so the scan cannot stop
    // at another provider.
    for (const auto& provider : backend->GetProviderIds()) {
        if (provider == sdk::kPROVIDER_PLAY_GAMES)
            return kLOGIN_TYPE::PlayGames;
        type = kLOGIN_TYPE::None;
    }
    return type;
}

void NetworkAccount::ResSignIn(kAUTH_STATE state) {
    NetworkManager* network = NetworkManager::Instance();
    // Without a network manager the record cannot be fetched, so this counts as a failed sign-in
    // even when the provider succeeded.
    if (state != kAUTH_STATE::Success || !network) {
        GameManager::Instance()->Notify<UITitle>(UITitle::kNOTIFY::SignInFailure);
        return;
    }
    // The providers do not change during the fetch, so the type is known before the answer.
    kLOGIN_TYPE type = UpdateLoginType(s_LoginType);
    // The type is captured by value and stored only after a good answer; when the fetch fails,
    // s_LoginType still holds the requested type.
    network->ReqUserGetAll(type, [type](bool isError) {
        if (isError) {
            GameManager::Instance()->Notify<UITitle>(UITitle::kNOTIFY::SignInFailure);
            return;
        }
        s_LoginType = type;
        if (NetworkManager* network = NetworkManager::Instance())
            network->m_LoginType = type;
        EventLog::Instance().SignedIn(std::string(engine::enumName(type)),
                                      BackendManager::Instance()->GetUUID());
        // The stored consent reaches the services before the ads and the offerwall start.
        PrivacyManager::Instance()->SetPrivacyConsent();
        AdStart::AfterSignIn();
        OfferwallManager::Instance()->Initialization();
        GameManager::Instance()->Notify<UITitle>(UITitle::kNOTIFY::SignInSuccess);
    });
}

void NetworkAccount::ReqRestoreAccount(const std::string& targetUuid, ActionOf<int> callback) {
    NetworkManager* network = NetworkManager::Instance();
    // The caller still gets its answer here, but before this method has returned.
    if (!network) {
        if (callback)
            callback(0);
        return;
    }
    auto node = network->GetDefaultNode(kRESTORE_API_TYPE);
    NetworkManager::AddChildNode(node, "UUID", BackendManager::Instance()->GetUUID());
    NetworkManager::AddChildNode(node, "TARGET_UUID", targetUuid);
    network->Request("onRestoreAccountData", std::move(node),
                     [callback](NetworkManager::Json* answer, bool isError) {
                         int result = 0;
                         if (!isError && answer) {
                             // The type is checked before the value is read, so a RESULT sent as
                             // the text "1" gives 0, just like a missing one.
                             if (auto value = engine::json::takeOut(*answer, "RESULT");
                                 value && value->is_number_integer())
                                 result = value->get<int>();
                         }
                         if (callback)
                             callback(result);
                     });
}

void NetworkAccount::ReqDropAccount(ActionOf<bool> callback) {
    NetworkManager* network = NetworkManager::Instance();
    if (!network) {
        if (callback)
            callback(false);
        return;
    }
    network->Request("storyCheat", network->GetDefaultNode(kDROP_API_TYPE),
                     [callback](NetworkManager::Json* answer, bool isError) {
                         bool deleted = false;
                         if (!isError && answer) {
                             auto value = engine::json::takeOut(*answer, "RESULT");
                             // The tests run from left to right, so the number is read only when
                             // it is present and an integer; 1 gives true, 0 or 2 gives false.
                             deleted = value && value->is_number_integer() && value->get<int>() == 1;
                         }
                         if (callback)
                             callback(deleted);
                     });
}
