#pragma once
// The reminders of an absent player: scheduled on the device when the game loses focus or quits, cancelled
// when it comes back. The mission reminder fires when the running mission is done, the other three after
// 3 hours, 1 day and 3 days.
#include "game/frame/action.h"
#include "game/frame/singleton_game_object.h"

class PushManager : public SingletonGameObject<PushManager> {
    ENGINE_COMPONENT(PushManager, SingletonGameObject<PushManager>)
public:
    // Also the notification's identifier.
    enum class kTYPE { Mission = 0, NotConnected3Hours = 1, NotConnected1Day = 2, NotConnected3Days = 3 };
    static constexpr int kMUST_REQUEST_PUSH_PERMISSION_API_LEVEL = 33;

    struct Reminder {
        kTYPE m_Type;
        int m_TitleCode;
        int m_ContentCode;
        int m_Seconds;  // 0 for the mission: the seconds left on it
    };
    static constexpr Reminder kREMINDERS[] = {
        {kTYPE::Mission, 7012, 7013, 0},
        {kTYPE::NotConnected3Hours, 7014, 7015, 10800},
        {kTYPE::NotConnected1Day, 7016, 7017, 86400},
        {kTYPE::NotConnected3Days, 7018, 7019, 259200},
    };

    // Starts the notification wrapper, marks the manager started and cancels everything scheduled (the
    // player starts from the title).
    void Initialization();
    bool IsInitialized() const { return m_IsInitialized; }

    // Only with a user record, once started, while the local setting PUSH is on: the four reminders.
    void RegistAll();
    void UnregistAll();
    // One reminder in `seconds` when that is above 0.
    void AddPush(int titleCode, int contentCode, int type, int seconds);

    // Where the platform needs the runtime permission and it is not granted: asks, then calls the matching
    // callback; otherwise `grantedCallback` at once.
    void RequestPushPermissionAndroid(Action grantedCallback, Action deniedCallback,
                                      Action deniedAndDontAskAgainCallback);
    bool IsMustRequestPushPermission() const;

    void DisposeObject() override;

protected:
    void onApplicationFocus(bool focused) override;
    void onApplicationQuit() override { RegistAll(); }

private:
    bool m_IsInitialized = false;
    Action m_GrantedCallback;
    Action m_DeniedCallback;
    Action m_DeniedAndDontAskAgainCallback;
};
