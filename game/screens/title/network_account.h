#pragma once
// The account requests of the network manager: sign-in (the service's sign-in, then the fetch of the whole
// record), the login type after sign-in, restoring another account's data and deleting the account.
#include <string>

#include "game/frame/action.h"
#include "game/services/backend_manager.h"
#include "game/user/setting_data.h"

class NetworkAccount {
public:
    using kLOGIN_TYPE = SettingData::kLOGIN_TYPE;
    static constexpr int kRESTORE_API_TYPE = 1;
    static constexpr int kDROP_API_TYPE = 0;

    static void ReqSignIn(kLOGIN_TYPE type);
    static void ResSignIn(BackendManager::kAUTH_STATE state);
    // The login type the signed-in user's providers give; `requested` when the user has no provider entries.
    static kLOGIN_TYPE UpdateLoginType(kLOGIN_TYPE requested);
    // "RESULT" of the answer: 1 success, 101/102 the known refusals; anything else (or a failed call) 0.
    static void ReqRestoreAccount(const std::string& targetUuid, ActionOf<int> callback);
    // `callback(true)` once the server answered that the account is deleted; false when the call failed or
    // the server refused (the account is kept).
    static void ReqDropAccount(ActionOf<bool> callback);

    static kLOGIN_TYPE LoginType() { return s_LoginType; }

private:
    static inline kLOGIN_TYPE s_LoginType = kLOGIN_TYPE::None;
};
