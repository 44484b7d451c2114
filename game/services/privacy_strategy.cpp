/*
 * Orders the consent questions for each platform as a chain of callbacks on PrivacyManager. Both
 * chains begin with CheckConsentInfo and end in Finish, which stores the result before the
 * caller's callback runs. ApplyConsent is the separate hand-over of the stored flags to the ad,
 * offerwall and analytics services, and is the same for both platforms.
 */
#include "game/services/privacy_strategy.h"

#include "game/frame/game_manager.h"
#include "game/services/privacy_manager.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"
#include "sdk/ads/ad_network.h"
#include "sdk/analytics/analytics_service.h"

namespace {

// The stored flags to every service; an account the server marks do-not-sell refuses everything.
void ApplyConsent() {
    PrivacyManager::Services& services = PrivacyManager::GetServices();
    DataManager& data = DataManager::Instance();
    const SettingData& settings = data.GetSettingData();
    const UserData* user = data.GetUserData();
    // These start from the local settings, which stand alone while there is no user data. An
    // age-restricted player counts as do-not-sell even when IS_DO_NOT_SELL itself is off.
    bool consent = settings.IS_PERSONAL_AD;
    bool doNotSell = settings.IS_AGE_RESTRICTED_USER || settings.IS_DO_NOT_SELL;
    bool belowAge = settings.IS_AGE_RESTRICTED_USER;
    if (user && user->IS_DO_NOT_SELL) {
        consent = false;
        doNotSell = true;
        belowAge = false;
    }
    if (services.m_Ads) {
        services.m_Ads->setHasUserConsent(consent);
        services.m_Ads->setDoNotSell(doNotSell);
    }
    if (services.m_SetOfferwallPrivacy)
        services.m_SetOfferwallPrivacy(consent, belowAge);
    if (services.m_Analytics) {
        const auto status = consent ? sdk::ConsentStatus::Granted : sdk::ConsentStatus::Denied;
        services.m_Analytics->setConsent(status, status);
    }
}

// The end of every check: the answers stored, analytics told before anything is logged.
void Finish(PrivacyManager* manager, const Action& callback) {
    // Saving comes first because it writes the IS_PERSONAL_AD that ApplyAnalyticsConsent reads;
    // the other way round, analytics would get the previous answer.
    manager->SavePrivacyConsentData();
    manager->ApplyAnalyticsConsent();
    if (callback)
        callback();
}

}  // namespace

// The consent update runs before the age question because whether that question is required is
// known only after it. Each step checks the weak pointer again, and once the manager is gone the
// chain stops without calling `callback`.
void PrivacyAndroid::CheckPrivacyPolicy(Action callback) {
    PrivacyManager* manager = PrivacyManager::Instance();
    engine::Weak<PrivacyManager> self(manager);
    manager->CheckConsentInfo([self, callback] {
        PrivacyManager* manager = self.get();
        if (!manager)
            return;
        manager->AskAgeIfRequired([self, callback] {
            PrivacyManager* manager = self.get();
            if (!manager)
                return;
            // Without our own age question the platform's consent form stands for the age consent.
            if (!DataManager::Instance().GetSettingData().IS_CHECK_POLICY)
                manager->ConfirmAgeConsent(true);
            // Comes before Finish so that a choice just made in the popup is already among the
            // answers when they are combined. Otherwise the save would replace a stored refusal
            // with the result of the consent form alone.
            manager->AddPlayerChoice();
            Finish(manager, callback);
        });
    });
}

void PrivacyAndroid::SetPrivacyConsent() {
    ApplyConsent();
}

// Unlike on Android, the tracking permission adds an answer of its own, so personalised ads need
// both the consent form's result and the tracking status to allow them.
void PrivacyIOS::CheckPrivacyPolicy(Action callback) {
    PrivacyManager* manager = PrivacyManager::Instance();
    engine::Weak<PrivacyManager> self(manager);
    manager->CheckConsentInfo([self, callback] {
        PrivacyManager* manager = self.get();
        if (!manager)
            return;
        manager->CheckAppTracking([self, callback] {
            PrivacyManager* manager = self.get();
            if (!manager)
                return;
            SettingData& settings = DataManager::Instance().GetSettingData();
            // With the agreement already given, or no popup to show, the chain ends here; a choice
            // stored earlier is added to the answers first.
            if (settings.IS_CHECK_POLICY || !GameManager::HasInstance() ||
                !GameManager::IsBuilt(Constants::kPATH_UI_PRIVACY_AGE_AGREE_POPUP)) {
                manager->AddPlayerChoice();
                Finish(manager, callback);
                return;
            }
            auto agreed = [self, callback] {
                PrivacyManager* manager = self.get();
                if (!manager)
                    return;
                // Saved so that the next check takes the short branch above and does not ask
                // again.
                DataManager::Instance().GetSettingData().IS_CHECK_POLICY = true;
                DataManager::Instance().SaveSettingData();
                Finish(manager, callback);
            };
            bool shown = false;
            // `shown` is used only during this call and can be captured by reference, provided
            // PushLayer runs the lambda before returning. `agreed` is copied, as it runs when the
            // popup closes, after this function has ended.
            GameManager::Instance()->PushLayer(Constants::kPATH_UI_PRIVACY_AGE_AGREE_POPUP,
                                               [&shown, agreed](SLayer* popup) {
                                                   if (!popup)
                                                       return;
                                                   shown = true;
                                                   popup->SetDisposeCallback(agreed);
                                               });
            if (!shown)
                agreed();
        });
    });
}

void PrivacyIOS::SetPrivacyConsent() {
    ApplyConsent();
}
