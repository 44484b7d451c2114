/*
 * Gathers the consent answers, folds them into the stored settings and passes them on.
 * CheckPrivacyConsent leaves the order of questions to the strategy, which calls back into the
 * methods here; answers about personalised ads are appended to m_ListOfIsPersonalAd, and
 * SavePrivacyConsentData reduces that list to the stored flags. SetPrivacyConsent is a separate
 * step that hands the stored flags to the services.
 */
#include "game/services/privacy_manager.h"

#include "engine/core/log.h"
#include "game/frame/game_manager.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"
#include "sdk/analytics/analytics_service.h"
#include "sdk/consent/consent_service.h"
#include "sdk/tracking/tracking_permission.h"

namespace {

PrivacyManager::Services& HeldServices() {
    static PrivacyManager::Services services;
    return services;
}

SettingData& Settings() {
    return DataManager::Instance().GetSettingData();
}

}  // namespace

void PrivacyManager::SetServices(Services services) {
    HeldServices() = std::move(services);
}

PrivacyManager::Services& PrivacyManager::GetServices() {
    return HeldServices();
}

// Keeps a strategy that is already set. The check and SetPrivacyConsent both call this first, so
// m_PrivacyStrategy is not null when they use it.
void PrivacyManager::Initialization() {
    if (!m_PrivacyStrategy)
        m_PrivacyStrategy = std::make_unique<PrivacyAndroid>();
}

void PrivacyManager::CheckPrivacyConsent(Action callback) {
    ++m_CheckCount;
    Initialization();
    if (!m_IsBeforeCheckDone) {
        // Set before the hook runs, so a check started from inside the hook does not run it a
        // second time.
        m_IsBeforeCheckDone = true;
        if (HeldServices().m_BeforeCheck)
            HeldServices().m_BeforeCheck();
    }
    m_PrivacyStrategy->CheckPrivacyPolicy(std::move(callback));
}

void PrivacyManager::SetPrivacyConsent() {
    Initialization();
    m_PrivacyStrategy->SetPrivacyConsent();
}

void PrivacyManager::CheckConsentInfo(Action callback) {
    sdk::ConsentService* consent = HeldServices().m_Consent;
    if (!consent) {
        AddPersonalAd(true);  // no consent service: as its failure, personalised ads allowed
        if (callback)
            callback();
        return;
    }
    sdk::ConsentRequest request;
    if (m_IsTestModeOfGDPR) {
        consent->reset();
        request.m_DebugGeographyEea = true;
        request.m_TestDeviceIds = m_ListOfTestID;
    }
    // The service may answer after the manager is gone. The weak pointer then ends the flow: no
    // answer is recorded and `callback` is not called.
    engine::Weak<PrivacyManager> self(this);
    consent->update(request, [self, consent, callback](std::string error) {
        PrivacyManager* manager = self.get();
        if (!manager)
            return;
        if (!error.empty()) {
            engine::logInfo("The consent information could not be updated: " + error);
            manager->AddPersonalAd(true);
            if (callback)
                callback();
            return;
        }
        consent->loadAndShowFormIfRequired([self, consent, callback](std::string formError) {
            PrivacyManager* manager = self.get();
            if (!manager)
                return;
            if (!formError.empty())
                engine::logInfo("The consent form failed: " + formError);
            // A failed form counts as true, like a failed update; otherwise the service's own
            // verdict decides. A true here cannot outweigh a false from another answer.
            manager->AddPersonalAd(!formError.empty() || consent->canRequestAds());
            if (callback)
                callback();
        });
    });
}

void PrivacyManager::CheckAppTracking(Action callback) {
    sdk::TrackingPermission* tracking = HeldServices().m_Tracking;
    if (!tracking) {
        if (callback)
            callback();
        return;
    }
    engine::Weak<PrivacyManager> self(this);
    tracking->request([self, callback](int status) {
        // Status 3 adds true and every other status adds false. Unlike in CheckConsentInfo,
        // `callback` runs even when the manager is gone, so the caller has to check for that
        // itself.
        if (PrivacyManager* manager = self.get())
            manager->AddPersonalAd(status == kTRACKING_AUTHORIZED);
        if (callback)
            callback();
    });
}

// With the answers [true, true, false], IS_PERSONAL_AD becomes false and IS_DO_NOT_SELL true.
// Answers are only ever appended, so a single false holds for every later save by this manager.
void PrivacyManager::SavePrivacyConsentData() {
    SettingData& settings = Settings();
    bool personal = true;
    for (bool answer : m_ListOfIsPersonalAd)
        personal = personal && answer;
    settings.IS_PERSONAL_AD = personal;
    settings.IS_DO_NOT_SELL = !personal || settings.IS_DO_NOT_SELL;
    DataManager::Instance().SaveSettingData();
}

void PrivacyManager::ConfirmAgeConsent(bool isConfirmAgeConsent) {
    Settings().IS_AGE_RESTRICTED_USER = !isConfirmAgeConsent;
    DataManager::Instance().SaveSettingData();
}

bool PrivacyManager::IsAgeConsentConfirmed() const {
    return !DataManager::Instance().GetSettingData().IS_AGE_RESTRICTED_USER;
}

// Has to run before SavePrivacyConsentData, which overwrites the IS_PERSONAL_AD read here. With a
// stored false and [true, true] collected, the list becomes [true, true, false] and the refusal
// survives.
void PrivacyManager::AddPlayerChoice() {
    if (Settings().IS_CHECK_POLICY)
        AddPersonalAd(Settings().IS_PERSONAL_AD);
}

void PrivacyManager::AskAgeIfRequired(Action callback) {
    // An unset m_IsConsentRequired counts as not required.
    const bool required = HeldServices().m_IsConsentRequired && HeldServices().m_IsConsentRequired();
    if (!required || Settings().IS_CHECK_POLICY || !GameManager::HasInstance() ||
        !GameManager::IsBuilt(Constants::kPATH_UI_PRIVACY_POPUP)) {
        if (callback)
            callback();
        return;
    }
    // The popup stores the answers (IS_PERSONAL_AD, IS_DO_NOT_SELL, the age) and sets IS_CHECK_POLICY.
    bool shown = false;
    // `shown` is a local captured by reference and read right after the call, so this relies on
    // PushLayer running the lambda before it returns. `callback` is copied into the popup and
    // continues the flow when the popup is disposed.
    GameManager::Instance()->PushLayer(Constants::kPATH_UI_PRIVACY_POPUP, [&shown, callback](SLayer* popup) {
        if (!popup)
            return;
        shown = true;
        popup->SetDisposeCallback(callback);
    });
    // No popup means no dispose callback, so the flow has to be continued from here.
    if (!shown) {
        engine::logWarning("The age question could not be shown");
        if (callback)
            callback();
    }
}

void PrivacyManager::ApplyAnalyticsConsent() {
    sdk::AnalyticsService* analytics = HeldServices().m_Analytics;
    if (!analytics)
        return;
    const bool granted = Settings().IS_PERSONAL_AD;
    const auto status = granted ? sdk::ConsentStatus::Granted : sdk::ConsentStatus::Denied;
    analytics->setConsent(status, status);
}

void PrivacyManager::OnPersonalAdSwitch(bool isPersonalAd) {
    SettingData& settings = Settings();
    settings.IS_PERSONAL_AD = isPersonalAd;
    settings.IS_CHECK_POLICY = true;
    // The settings are written first because the strategy reads the flags back from them.
    // IS_DO_NOT_SELL is not changed here.
    DataManager::Instance().SaveSettingData();
    SetPrivacyConsent();
}

void PrivacyManager::DisposeObject() {
    m_PrivacyStrategy.reset();
    SingletonGameObject<PrivacyManager>::DisposeObject();
}
