#pragma once
// The privacy-consent flow. On this platform no consent dialogue is required: the check records the age
// consent as confirmed and calls back at once. The full flow (consent form, tracking permission) comes with
// the privacy screens.
#include "game/frame/action.h"
#include "game/frame/singleton_game_object.h"

class PrivacyManager : public SingletonGameObject<PrivacyManager> {
    ENGINE_COMPONENT(PrivacyManager, SingletonGameObject<PrivacyManager>)
public:
    // Chooses the platform's consent strategy.
    void Initialization() { m_IsInit = true; }
    // Calls `callback` exactly once when the player may go on.
    void CheckPrivacyConsent(Action callback);
    bool IsAgeConsentConfirmed() const { return m_IsAgeConsentConfirmed; }
    int CheckCount() const { return m_CheckCount; }

    void DisposeObject() override { SingletonGameObject<PrivacyManager>::DisposeObject(); }

private:
    bool m_IsInit = false;
    bool m_IsAgeConsentConfirmed = false;
    int m_CheckCount = 0;
};
