#pragma once
// The platform's way through the privacy consent: what is asked before the game goes on, and how the stored
// answers reach the ad, offerwall and analytics services after a sign-in.
#include "game/frame/action.h"

class IPrivacyStrategy {
public:
    virtual ~IPrivacyStrategy() = default;
    // Asks what the platform asks, stores the answers, then calls `callback` once.
    virtual void CheckPrivacyPolicy(Action callback) = 0;
    virtual void SetPrivacyConsent() = 0;
};

// Android: the consent form where it is required, and the age question the first time it was required.
class PrivacyAndroid : public IPrivacyStrategy {
public:
    void CheckPrivacyPolicy(Action callback) override;
    void SetPrivacyConsent() override;
};

// iOS: the consent form, the tracking permission, and the age-and-policy agreement once per install.
class PrivacyIOS : public IPrivacyStrategy {
public:
    void CheckPrivacyPolicy(Action callback) override;
    void SetPrivacyConsent() override;
};
