/*
 * Schedules reminders when the app loses focus and cancels them when it comes back, so they are
 * pending only while the player is away. RegistAll goes through kREMINDERS and AddPush looks up
 * the texts and passes each one to MobileNotificationManager. Nothing is scheduled before
 * Initialization has run. The Android permission request is a separate path that ends in one of
 * three stored callbacks.
 */
#include "game/services/push_manager.h"

#include <limits>

#include "engine/core/log.h"
#include "game/services/mobile_notification_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

void PushManager::Initialization() {
    if (MobileNotificationManager* notifications = MobileNotificationManager::Instance()) {
        notifications->Initialization();
        m_IsInitialized = true;
        // Clears reminders still pending from an earlier run, since the player is now in the game.
        notifications->CancelAllNotifiaction();
    }
}

void PushManager::onApplicationFocus(bool focused) {
    if (focused)
        UnregistAll();
    else
        RegistAll();
}

void PushManager::RegistAll() {
    DataManager& data = DataManager::Instance();
    if (!data.HasUserData() || !m_IsInitialized || !data.GetSettingData().PUSH)
        return;
    for (const Reminder& reminder : kREMINDERS) {
        long long seconds = reminder.m_Seconds;
        // A mission reminder takes the time left on the mission in place of the table's seconds,
        // and is skipped when that is 0 or less.
        if (reminder.m_Type == kTYPE::Mission)
            seconds = data.GetRemainMissionSeconds();
        if (seconds <= 0)
            continue;  // no running mission
        // Limits the value before the cast to int below: 3,000,000,000 s would not fit and becomes
        // 2,147,483,647.
        if (seconds > std::numeric_limits<int>::max())
            seconds = std::numeric_limits<int>::max();
        AddPush(reminder.m_TitleCode, reminder.m_ContentCode, static_cast<int>(reminder.m_Type),
                static_cast<int>(seconds));
    }
    engine::logInfo("Reminders scheduled for the time away");
}

void PushManager::UnregistAll() {
    if (!m_IsInitialized)
        return;
    if (MobileNotificationManager* notifications = MobileNotificationManager::Instance())
        notifications->CancelAllNotifiaction();
}

void PushManager::AddPush(int titleCode, int contentCode, int type, int seconds) {
    if (seconds <= 0)
        return;
    TextManager* texts = TextManager::Instance();
    MobileNotificationManager* notifications = MobileNotificationManager::Instance();
    if (!texts || !notifications)
        return;
    // The reminder type serves as the notification id.
    notifications->ScheduleNotitication(texts->GetBundleText(titleCode), texts->GetBundleText(contentCode),
                                        type, seconds);
}

// Without a device service the API level reads as 0.
bool PushManager::IsMustRequestPushPermission() const {
    MobileNotificationManager* notifications = MobileNotificationManager::Instance();
    return notifications && notifications->AndroidApiLevel() >= kMUST_REQUEST_PUSH_PERMISSION_API_LEVEL;
}

void PushManager::RequestPushPermissionAndroid(Action grantedCallback, Action deniedCallback,
                                               Action deniedAndDontAskAgainCallback) {
    MobileNotificationManager* notifications = MobileNotificationManager::Instance();
    // When there is nothing to ask, the answer counts as granted and the callback runs before this
    // method returns.
    if (!notifications || !IsMustRequestPushPermission() || notifications->HasPostNotificationsPermission()) {
        if (grantedCallback)
            grantedCallback();
        return;
    }
    // Kept as members so that DisposeObject can drop them. A second request before the answer
    // replaces them, so only one can be open at a time.
    m_GrantedCallback = std::move(grantedCallback);
    m_DeniedCallback = std::move(deniedCallback);
    m_DeniedAndDontAskAgainCallback = std::move(deniedAndDontAskAgainCallback);
    engine::Weak<PushManager> self(this);
    // Makes the handler for one outcome: 0 is granted, 1 is denied, and 2 is denied with no
    // further asking.
    auto answer = [self](int which) {
        return [self, which] {
            PushManager* manager = self.get();
            if (!manager)
                return;
            // Copied out before the members are cleared, so clearing does not lose it. Clearing
            // before the call also means that a new request made inside the callback keeps the
            // granted and denied callbacks it sets.
            Action callback = which == 0   ? manager->m_GrantedCallback
                              : which == 1 ? manager->m_DeniedCallback
                                           : manager->m_DeniedAndDontAskAgainCallback;
            manager->m_GrantedCallback = nullptr;
            manager->m_DeniedCallback = nullptr;
            if (callback)
                callback();
        };
    };
    notifications->RequestPostNotificationsPermission(answer(0), answer(1), answer(2));
}

// Drops whatever the callbacks captured; an answer that still arrives afterwards finds nothing to
// call.
void PushManager::DisposeObject() {
    m_GrantedCallback = nullptr;
    m_DeniedCallback = nullptr;
    m_DeniedAndDontAskAgainCallback = nullptr;
    SingletonGameObject<PushManager>::DisposeObject();
}
