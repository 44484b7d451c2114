/*
 * Drives sign-in, account links and push topics through outside services held in one static
 * struct, and reports outcomes through the caller's callback. Provider sign-ins first try to
 * reload the kept user, then authenticate on the platform and exchange the token they get as a
 * credential; links skip the reload and attach the credential to the current user. Paths that
 * raise OnConnect with true lower it again before they run the caller's callback. The start-up
 * check is separate: it parks its callback in m_StartCallback until an answer is due.
 */
#include "game/services/backend_manager.h"

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "sdk/auth/auth_service.h"
#include "sdk/auth/platform_sign_in.h"
#include "sdk/push/push_service.h"

engine::Event<bool> BackendManager::OnConnect;

namespace {

// A link attempt that ends without a link: the busy signal ends and the caller hears false.
void EndLinkUnlinked(const ActionOf<bool>& callback) {
    BackendManager::OnConnect.raise(false);
    callback(false);
}

struct Services {
    sdk::AuthService* m_Auth = nullptr;
    sdk::PlatformSignIn* m_Platform = nullptr;
    sdk::PushService* m_Push = nullptr;
    std::vector<std::string> m_Languages;
    std::string m_CurrentLanguage;
};

// Built on first use and shared by the whole class, so the static setters work before a manager
// exists.
Services& services() {
    static Services s;
    return s;
}

using kAUTH_STATE = BackendManager::kAUTH_STATE;

}  // namespace

void BackendManager::SetServices(sdk::AuthService* auth, sdk::PlatformSignIn* platform,
                                 sdk::PushService* push) {
    services().m_Auth = auth;
    services().m_Platform = platform;
    services().m_Push = push;
}

void BackendManager::SetPushLanguages(std::vector<std::string> all, std::string current) {
    services().m_Languages = std::move(all);
    services().m_CurrentLanguage = std::move(current);
}

sdk::AuthService* BackendManager::GetAuthInstance() const {
    return services().m_Auth;
}

// With a service set, success is not reported from the service's callback: that only moves
// m_InitState to Ing, and update gives the answer. A failure is answered at once and leaves the
// state unchanged, so the check can be asked again. There is room for one parked callback, so a
// caller waits for its answer before asking anew.
void BackendManager::CheckAndFixDependenciesAsync(ActionOf<bool> callback) {
    if (m_InitState == kINIT_STATE::Complete) {
        if (callback)
            callback(true);
        return;
    }
    m_StartCallback = std::move(callback);
    sdk::AuthService* auth = services().m_Auth;
    if (!auth) {
        startRoutine(AnswerNextFrame(m_StartCallback));
        return;
    }
    engine::Weak<BackendManager> self(this);
    auth->checkAndFixDependencies([self](sdk::DependencyStatus status) {
        BackendManager* manager = self.get();
        if (!manager)
            return;
        if (status != sdk::DependencyStatus::Available) {
            auto callback = std::move(manager->m_StartCallback);
            manager->m_StartCallback = nullptr;
            if (callback)
                callback(false);
            return;
        }
        manager->m_InitState = kINIT_STATE::Ing;
    });
}

// Stands in for the service's answer. The callback travels as the routine's own parameter, so
// clearing the member does not drop it. When m_Available is false the state stays as it was and a
// later check runs again.
engine::Routine BackendManager::AnswerNextFrame(ActionOf<bool> callback) {
    co_await engine::NextFrame{};
    m_StartCallback = nullptr;
    if (m_Available)
        m_InitState = kINIT_STATE::Complete;  // already on the main thread
    if (callback)
        callback(m_Available);
}

void BackendManager::update() {
    if (m_InitState != kINIT_STATE::Ing)
        return;
    m_InitState = kINIT_STATE::Complete;
    // The state is already Complete and the member empty when the callback runs, so a check
    // started from inside it is answered immediately and does not disturb this one.
    auto callback = std::move(m_StartCallback);
    m_StartCallback = nullptr;
    if (callback)
        callback(true);
}

// Answers before returning when there is no service or no current user; otherwise the answer comes
// with the service's reload. `done` is called without an empty check, as are the sign-in and link
// callbacks, so callers pass a real one.
void BackendManager::ReloadUser(ActionOf<bool> done) {
    sdk::AuthService* auth = services().m_Auth;
    if (!auth || !auth->currentUser()) {
        done(false);
        return;
    }
    auth->reloadUser([done](const sdk::AuthResult& result) { done(result.ok()); });
}

// Last step of the platform sign-ins. The caller has already raised OnConnect with true, and both
// exits here lower it. The result is Success or Failure; Cancel belongs to the steps before a
// credential exists.
void BackendManager::SignInWithCredential(const sdk::Credential& credential, ActionOf<kAUTH_STATE> callback) {
    sdk::AuthService* auth = services().m_Auth;
    if (!auth) {
        OnConnect.raise(false);
        callback(kAUTH_STATE::Failure);
        return;
    }
    auth->signInWithCredential(credential, [callback](const sdk::AuthResult& result) {
        OnConnect.raise(false);
        kAUTH_STATE state = result.ok() ? kAUTH_STATE::Success : kAUTH_STATE::Failure;
        engine::logWarning("Auth_State result is : " + std::string(engine::enumName(state)));
        callback(state);
    });
}

void BackendManager::SignInGuest(ActionOf<kAUTH_STATE> callback) {
    engine::Weak<BackendManager> self(this);
    ReloadUser([self, callback](bool reloaded) {
        if (reloaded) {
            callback(kAUTH_STATE::Success);
            return;
        }
        sdk::AuthService* auth = services().m_Auth;
        if (!self.get() || !auth) {
            callback(kAUTH_STATE::Failure);
            return;
        }
        // Raised only after the reload has failed, so a kept sign-in that reloads shows no busy
        // signal.
        OnConnect.raise(true);
        auth->signInAnonymously([callback](const sdk::AuthResult& result) {
            OnConnect.raise(false);
            callback(result.ok() ? kAUTH_STATE::Success : kAUTH_STATE::Failure);
        });
    });
}

// This and SignInWithGoogle share one flow and differ in two arguments: the member routine that
// waits for the token and the factory that wraps it in a credential.
void BackendManager::SignInWithPlayGames(ActionOf<kAUTH_STATE> callback) {
    SignInThroughPlatform(std::move(callback), &BackendManager::WaitForServerAuthCode,
                          &sdk::Credential::playGames);
}

void BackendManager::SignInWithGoogle(ActionOf<kAUTH_STATE> callback) {
    SignInThroughPlatform(std::move(callback), &BackendManager::WaitForGoogleToken, &sdk::Credential::google);
}

void BackendManager::SignInThroughPlatform(ActionOf<kAUTH_STATE> callback, TokenWait wait,
                                           sdk::Credential (*credential)(std::string)) {
    engine::Weak<BackendManager> self(this);
    ReloadUser([self, callback, wait, credential](bool reloaded) {
        if (reloaded) {
            callback(kAUTH_STATE::Success);
            return;
        }
        sdk::PlatformSignIn* platform = services().m_Platform;
        OnConnect.raise(true);
        if (!platform) {
            OnConnect.raise(false);
            callback(kAUTH_STATE::Cancel);
            return;
        }
        platform->authenticate([self, callback, wait, credential](bool authenticated, const std::string&) {
            BackendManager* manager = self.get();
            if (!authenticated || !manager) {
                OnConnect.raise(false);
                callback(kAUTH_STATE::Cancel);
                return;
            }
            // The token may take several frames, so the wait runs as a routine on the manager. The
            // weak reference goes along and is checked again when the token arrives, because the
            // manager may be gone by then.
            manager->startRoutine((manager->*wait)([self, callback, credential](std::string token) {
                BackendManager* manager = self.get();
                // Counts as Failure, not Cancel, because the platform had already authenticated
                // the player; a timed-out wait also arrives here as an empty token.
                if (token.empty() || !manager) {
                    OnConnect.raise(false);
                    callback(kAUTH_STATE::Failure);
                    return;
                }
                manager->SignInWithCredential(credential(std::move(token)), callback);
            }));
        });
    });
}

void BackendManager::SignInWithFacebook(ActionOf<kAUTH_STATE> callback) {
    engine::Weak<BackendManager> self(this);
    ReloadUser([self, callback](bool reloaded) {
        if (reloaded) {
            callback(kAUTH_STATE::Success);
            return;
        }
        sdk::PlatformSignIn* platform = services().m_Platform;
        OnConnect.raise(true);
        if (!platform) {
            OnConnect.raise(false);
            callback(kAUTH_STATE::Cancel);
            return;
        }
        // A single call both authenticates and delivers the token, so no wait routine is needed,
        // and an empty token is reported as Cancel.
        platform->socialAuthenticate([self, callback](std::string token) {
            BackendManager* manager = self.get();
            if (token.empty() || !manager) {
                OnConnect.raise(false);
                callback(kAUTH_STATE::Cancel);
                return;
            }
            manager->SignInWithCredential(sdk::Credential::facebook(std::move(token)), callback);
        });
    });
}

// The phone maker's and its game service's sign-in do not exist on this platform: their callbacks never run.
void BackendManager::SignInWithApple(ActionOf<kAUTH_STATE>) {}
void BackendManager::SignInWithGameCenter(ActionOf<kAUTH_STATE>) {}

// Asks for the code once, then polls each frame until it arrives or the budget is spent. Without
// an authenticated platform no request is made, and the loop runs to the timeout and answers with
// the empty string.
engine::Routine BackendManager::WaitForServerAuthCode(ActionOf<std::string> done) {
    float budget = kTOKEN_WAIT_SECONDS;
    // Shared with the service's callback, which may run after this routine has timed out and
    // ended; it then still writes to live storage.
    auto code = std::make_shared<std::string>();
    auto complete = std::make_shared<bool>(false);
    sdk::PlatformSignIn* platform = services().m_Platform;
    if (platform && platform->isAuthenticated()) {
        platform->requestServerSideAccess(false, [code, complete](std::string answer) {
            *code = std::move(answer);
            *complete = true;
        });
    }
    while (true) {
        co_await engine::NextFrame{};
        // Timeout is tested before completion, so a code seen on the frame that overspends the
        // budget is dropped. With frames of 0.5 seconds, the twentieth brings 10 down to 0 and
        // still waits; the twenty-first gives -0.5 and ends the wait.
        budget -= engine::Time::unscaledDeltaTime();
        if (budget < 0) {
            done(std::string());
            co_return;
        }
        if (*complete) {
            done(*code);
            co_return;
        }
    }
}

engine::Routine BackendManager::WaitForGoogleToken(ActionOf<std::string> done) {
    float budget = kTOKEN_WAIT_SECONDS;
    while (true) {
        // Tested before the first yield, so a token already present is delivered without losing a
        // frame. If the budget is spent as well, the timeout wins and the answer is empty.
        if (budget < 0 || !m_GoogleIdToken.empty()) {
            done(budget < 0 ? std::string() : m_GoogleIdToken);
            co_return;
        }
        co_await engine::NextFrame{};
        budget -= engine::Time::unscaledDeltaTime();
    }
}

// A link needs a current user to attach the credential to. Callers have raised OnConnect with true
// beforehand, and both exits lower it.
void BackendManager::RequestLinkAccount(const sdk::Credential& credential, ActionOf<bool> callback) {
    sdk::AuthService* auth = services().m_Auth;
    if (!auth || !auth->currentUser()) {
        EndLinkUnlinked(callback);
        return;
    }
    auth->linkWithCredential(credential, [callback](const sdk::AuthResult& result) {
        OnConnect.raise(false);
        callback(result.ok());
    });
}

void BackendManager::LinkWithGoogle(ActionOf<bool> callback) {
    OnConnect.raise(true);
    sdk::PlatformSignIn* platform = services().m_Platform;
    if (!platform) {
        EndLinkUnlinked(callback);
        return;
    }
    engine::Weak<BackendManager> self(this);
    platform->authenticate([self, callback](bool authenticated, const std::string&) {
        BackendManager* manager = self.get();
        if (!authenticated || !manager) {
            EndLinkUnlinked(callback);
            return;
        }
        // Uses the server code and a playGames credential, as SignInWithPlayGames does;
        // m_GoogleIdToken plays no part in links.
        manager->startRoutine(manager->WaitForServerAuthCode([self, callback](std::string code) {
            BackendManager* manager = self.get();
            if (code.empty() || !manager) {
                EndLinkUnlinked(callback);
                return;
            }
            manager->RequestLinkAccount(sdk::Credential::playGames(std::move(code)), callback);
        }));
    });
}

void BackendManager::LinkWithFacebook(ActionOf<bool> callback) {
    OnConnect.raise(true);
    sdk::PlatformSignIn* platform = services().m_Platform;
    if (!platform) {
        EndLinkUnlinked(callback);
        return;
    }
    engine::Weak<BackendManager> self(this);
    platform->socialAuthenticate([self, callback](std::string token) {
        BackendManager* manager = self.get();
        if (token.empty() || !manager) {
            EndLinkUnlinked(callback);
            return;
        }
        manager->RequestLinkAccount(sdk::Credential::facebook(std::move(token)), callback);
    });
}

void BackendManager::LinkWithApple(ActionOf<bool> callback) {
    // No identity token on this platform (IOSManager answers the empty string).
    OnConnect.raise(true);
    // Listeners get a full true and false pair, and the caller has its answer before this method
    // returns.
    EndLinkUnlinked(callback);
}

void BackendManager::SignOut() {
    if (sdk::AuthService* auth = services().m_Auth)
        auth->signOut();
}

std::string BackendManager::GetUUID() const {
    sdk::AuthService* auth = services().m_Auth;
    if (!auth || !auth->currentUser())
        return {};
    return auth->currentUser()->m_Uid;
}

// Also false when nobody is signed in, so false alone does not prove a linked account; GetUUID
// tells the two cases apart.
bool BackendManager::IsAnonymous() const {
    sdk::AuthService* auth = services().m_Auth;
    return auth && auth->currentUser() && auth->currentUser()->m_IsAnonymous;
}

std::vector<std::string> BackendManager::GetProviderIds() const {
    std::vector<std::string> ids;
    sdk::AuthService* auth = services().m_Auth;
    if (auth && auth->currentUser()) {
        for (const auto& entry : auth->currentUser()->m_Providers)
            ids.push_back(entry.m_ProviderId);
    }
    return ids;
}

// Any change first drops all listed topics and both handlers, so switching on leaves just the
// current language subscribed out of the list. With "A" and "B" listed and "B" current, both are
// unsubscribed and then "B" is subscribed. An unchanged value returns early, so new languages take
// effect at the next real switch.
void BackendManager::SetPushable(bool isActive) {
    if (isActive == m_IsPush)
        return;
    sdk::PushService* push = services().m_Push;
    if (push) {
        for (const auto& language : services().m_Languages)
            push->unsubscribe(language);
        push->setTokenHandler(nullptr);
        push->setMessageHandler(nullptr);
    }
    m_IsPush = isActive;
    if (isActive && push) {
        push->subscribe(services().m_CurrentLanguage);
        // Tokens and messages are accepted and ignored.
        push->setTokenHandler([](const std::string&) {});
        push->setMessageHandler([](const sdk::PushMessage&) {});
    }
}

void BackendManager::DisposeObject() {
    // A dependency check that reports after this finds no callback to run.
    m_StartCallback = nullptr;
    SingletonGameObject<BackendManager>::DisposeObject();
}
