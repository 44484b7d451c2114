#pragma once
// The sign-in service wrapper: the start-up check (its success always reaches the main thread through the
// per-frame check), sign-in as a guest or through the platform's providers (which report "not signed in" on
// a desktop, so their Cancel and Failure paths run), links, sign-out, and the push topics. Without a sign-in
// service set (tests of the frame alone), the check answers what SetDependencyStatus said, on the next frame.
#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/frame/action.h"
#include "game/frame/singleton_game_object.h"
#include "game/services/event_params.h"

namespace sdk {
class AnalyticsService;
class AuthService;
class PlatformSignIn;
class PushService;
struct Credential;
}  // namespace sdk

class BackendManager : public SingletonGameObject<BackendManager> {
    ENGINE_COMPONENT(BackendManager, SingletonGameObject<BackendManager>)
public:
    enum class kINIT_STATE { None = 0, Ing = 1, Complete = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kINIT_STATE, None, Ing, Complete)
    enum class kAUTH_STATE { Failure = 0, Success = 1, Cancel = 2, CallGameCenter = 3 };
    STORY_ENUM_NAMES_IN_CLASS(kAUTH_STATE, Failure, Success, Cancel, CallGameCenter)

    static constexpr float kTOKEN_WAIT_SECONDS = 10.0f;

    // Raised with true when a service call starts and false when it ends (the network overlay listens).
    static engine::Event<bool> OnConnect;

    // The outside services; they must outlive the manager. Any may be null.
    static void SetServices(sdk::AuthService* auth, sdk::PlatformSignIn* platform, sdk::PushService* push);
    // The language names whose push topics may be subscribed (the localization list).
    static void SetPushLanguages(std::vector<std::string> all, std::string current);

    void CheckAndFixDependenciesAsync(ActionOf<bool> callback);
    // Activates the platform's game-services sign-in.
    void Initialization() { m_IsGameServicesActive = true; }
    bool IsGameServicesActive() const { return m_IsGameServicesActive; }
    kINIT_STATE GetInitState() const { return m_InitState; }

    void SignInGuest(ActionOf<kAUTH_STATE> callback);
    void SignInWithPlayGames(ActionOf<kAUTH_STATE> callback);
    void SignInWithGoogle(ActionOf<kAUTH_STATE> callback);
    void SignInWithFacebook(ActionOf<kAUTH_STATE> callback);
    void SignInWithApple(ActionOf<kAUTH_STATE> callback);
    void SignInWithGameCenter(ActionOf<kAUTH_STATE> callback);

    void LinkWithGoogle(ActionOf<bool> callback);
    void LinkWithFacebook(ActionOf<bool> callback);
    void LinkWithApple(ActionOf<bool> callback);

    void SignOut();
    // The signed-in user's id; "" when nobody is signed in.
    std::string GetUUID() const;
    sdk::AuthService* GetAuthInstance() const;
    bool IsAnonymous() const;
    std::vector<std::string> GetProviderIds() const;

    void SetPushable(bool isActive);
    bool IsPush() const { return m_IsPush; }
    // Both the analytics-storage and the ad-storage consent of the analytics service: granted or denied.
    void SetAnalyticsConsent(bool isConsent);
    // The analytics service (it must outlive its use; nullptr disconnects) and its events: every parameter
    // goes as a 64-bit integer, else a double, else text, by its text form.
    static void SetAnalyticsService(sdk::AnalyticsService* analytics);
    static void Event(const std::string& eventName, const EventParams& param);
    // Whether the analytics service may store events (false without a service).
    static bool IsAnalyticsGranted();

    // Tests and tools: what the next dependency check answers when no sign-in service is set.
    void SetDependencyStatus(bool available) { m_Available = available; }

    void DisposeObject() override;

protected:
    void update() override;

private:
    // Reuses a kept sign-in: true when the service has a current user whose reload succeeded.
    void ReloadUser(ActionOf<bool> done);
    void SignInWithCredential(const sdk::Credential& credential, ActionOf<kAUTH_STATE> callback);
    void RequestLinkAccount(const sdk::Credential& credential, ActionOf<bool> callback);
    using TokenWait = engine::Routine (BackendManager::*)(ActionOf<std::string> done);
    // Reload the kept sign-in; otherwise authenticate on the platform, wait for its token and sign in with
    // it.
    void SignInThroughPlatform(ActionOf<kAUTH_STATE> callback, TokenWait wait,
                               sdk::Credential (*credential)(std::string));
    engine::Routine WaitForServerAuthCode(ActionOf<std::string> done);
    engine::Routine WaitForGoogleToken(ActionOf<std::string> done);
    engine::Routine AnswerNextFrame(ActionOf<bool> callback);

    kINIT_STATE m_InitState = kINIT_STATE::None;
    ActionOf<bool> m_StartCallback;
    bool m_IsPush = false;
    bool m_AnalyticsConsent = false;
    bool m_Available = true;
    bool m_IsGameServicesActive = false;
    std::string m_GoogleIdToken;  // nothing in the game delivers one
};
