#include "game/services/privacy_manager.h"

void PrivacyManager::CheckPrivacyConsent(Action callback) {
    ++m_CheckCount;
    m_IsAgeConsentConfirmed = true;
    if (callback)
        callback();
}
