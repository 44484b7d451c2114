#pragma once
// The privacy-consent flow: before the game goes on it asks the consent service (its form shows where the law
// requires it), remembers the answers in the local settings, and after every sign-in hands the resulting
// flags to the ad, offerwall and analytics services.
//
// The answers of one run are collected in m_ListOfIsPersonalAd (starting as [true]); personalised ads are
// allowed only when every answer is. A choice the player made on our own screens (the age question, the
// settings' personal-ads switch; IS_CHECK_POLICY is set then) is one of the answers at every later start, so
// a start never switches personalised ads back on behind the player's back; do-not-sell, once on, stays on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/action.h"
#include "game/frame/singleton_game_object.h"
#include "game/services/privacy_strategy.h"

namespace sdk {
class AdNetwork;
class AnalyticsService;
class ConsentService;
class TrackingPermission;
}  // namespace sdk

class PrivacyManager : public SingletonGameObject<PrivacyManager> {
    ENGINE_COMPONENT(PrivacyManager, SingletonGameObject<PrivacyManager>)
public:
    static constexpr int kAGE_OF_CONSENT = 16;      // at 15 or less personalised ads are off
    static constexpr int kTRACKING_AUTHORIZED = 3;  // the tracking permission's "authorized" status

    // The services the answers go to; each may be null (then that part is skipped). They must outlive the
    // manager.
    struct Services {
        sdk::ConsentService* m_Consent = nullptr;
        // Whether the consent service found that the law requires asking (known after the consent update).
        std::function<bool()> m_IsConsentRequired;
        sdk::TrackingPermission* m_Tracking = nullptr;
        sdk::AdNetwork* m_Ads = nullptr;
        sdk::AnalyticsService* m_Analytics = nullptr;
        std::function<void(bool isUserConsent, bool isBelowConsentAge)> m_SetOfferwallPrivacy;
        // Runs once before the first consent check (the game attaches its on-screen form there).
        Action m_BeforeCheck;
    };
    static void SetServices(Services services);
    static Services& GetServices();

    // Template settings: behave as for a player in the European Economic Area, with these test devices.
    bool m_IsTestModeOfGDPR = false;
    std::vector<std::string> m_ListOfTestID;

    // Installs the Android strategy unless another one was set.
    void Initialization();
    void SetStrategy(std::unique_ptr<IPrivacyStrategy> strategy) { m_PrivacyStrategy = std::move(strategy); }
    // Calls `callback` exactly once when the player may go on.
    void CheckPrivacyConsent(Action callback);
    // Hands the stored flags to the services (after a successful sign-in).
    void SetPrivacyConsent();

    void CheckConsentInfo(Action callback);
    void CheckAppTracking(Action callback);
    // IS_PERSONAL_AD = every collected answer is true; IS_DO_NOT_SELL = not IS_PERSONAL_AD (or already on).
    void SavePrivacyConsentData();
    void ConfirmAgeConsent(bool isConfirmAgeConsent);
    void AddPersonalAd(bool isPersonalAd) { m_ListOfIsPersonalAd.push_back(isPersonalAd); }
    const std::vector<bool>& Answers() const { return m_ListOfIsPersonalAd; }

    // The age question (the privacy popup) when the consent service required asking and the player has not
    // answered it on this install; `callback` runs once afterwards (at once when nothing is asked).
    void AskAgeIfRequired(Action callback);
    // A choice the player made on our screens counts at every later start.
    void AddPlayerChoice();
    // The analytics service's storage switches from the stored answer (before a sign-in, too).
    void ApplyAnalyticsConsent();
    // The settings' personal-ads switch: stores the choice and hands it to every service at once.
    void OnPersonalAdSwitch(bool isPersonalAd);

    int CheckCount() const { return m_CheckCount; }
    bool IsAgeConsentConfirmed() const;

    void DisposeObject() override;

private:
    std::vector<bool> m_ListOfIsPersonalAd{true};
    std::unique_ptr<IPrivacyStrategy> m_PrivacyStrategy;
    int m_CheckCount = 0;
    bool m_IsBeforeCheckDone = false;
};
