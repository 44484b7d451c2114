/*
 * Shows the offerwall and turns what the player earned there into a reward callback. ShowOfferwall
 * displays ready content or requests it and waits for ContentReady. When the wall is dismissed,
 * the balance is read, checked and spent, and only a confirmed spend reaches the callback.
 * OnConnect is the busy signal around opening the wall, m_IsShowRequest marks a player waiting for
 * content, and m_IsCollecting keeps two collections from overlapping. Initialization has to come
 * before the first show.
 */
#include "game/shop/offerwall_sdk_manager.h"

#include "engine/core/log.h"
#include "game/shop/offerwall_setting.h"
#include "sdk/offerwall/offerwall_service.h"

engine::Event<bool> OfferwallSdkManager::OnConnect;

namespace {
sdk::OfferwallService* s_Service = nullptr;
}

void OfferwallSdkManager::SetService(sdk::OfferwallService* service) {
    s_Service = service;
}

void OfferwallSdkManager::initialization() {
    if (!s_Service) {
        engine::logInfo("No offerwall service: the offerwall stays closed");
        return;
    }
    if (s_BeforeStart)
        s_BeforeStart();
    if (!s_Service->isConnected())
        s_Service->connect();
    // The service is held outside the manager and may answer after it is gone, so this and the
    // later callbacks go through a weak reference.
    engine::Weak<OfferwallSdkManager> self(this);
    s_Service->setListener([self](const sdk::OfferwallEvent& event) {
        if (OfferwallSdkManager* manager = self.get())
            manager->OnPlacementEvent(event);
    });
    m_Placement = OfferwallSdkSetting::Load().m_PlacementNameOfAndroid;
    s_Service->createPlacement(m_Placement);
    m_IsInitialized = true;
}

void OfferwallSdkManager::ShowOfferwall(std::function<void(int)> rewardCallback) {
    gameObject().setActive(true);
    OnConnect.raise(true);
    m_RewardCallback = std::move(rewardCallback);
    if (!s_Service || !m_IsInitialized) {
        engine::logWarning("The offerwall was asked for before it was started");
        OnConnect.raise(false);
        return;
    }
    // The busy signal raised above stays on here until ContentShown lowers it.
    if (s_Service->isContentReady(m_Placement)) {
        m_IsShowRequest = false;
        s_Service->showContent(m_Placement);
        return;
    }
    if (!s_Service->isConnected())
        s_Service->connect();
    // Set before the request so that a ContentReady answer finds it, even one delivered during the
    // call.
    m_IsShowRequest = true;
    s_Service->requestContent(m_Placement);
}

void OfferwallSdkManager::OnPlacementEvent(const sdk::OfferwallEvent& event) {
    switch (event.m_Type) {
        case sdk::OfferwallEventType::ContentReady:
            // Content that becomes ready without a waiting player is left unshown; the next
            // ShowOfferwall finds it through isContentReady.
            if (m_IsShowRequest) {
                m_IsShowRequest = false;
                s_Service->showContent(m_Placement);
            }
            break;
        case sdk::OfferwallEventType::RequestFailed:
            engine::logInfo("The offerwall has no content: " + event.m_Error);
            m_IsShowRequest = false;
            OnConnect.raise(false);
            break;
        case sdk::OfferwallEventType::ContentShown:
            OnConnect.raise(false);
            break;
        case sdk::OfferwallEventType::ContentDismissed: {
            m_IsShowRequest = false;
            if (m_IsCollecting)
                break;  // the balance of an earlier close is still being collected
            // Without this mark, a second close during the collection would read the same balance
            // again and try to spend it twice.
            m_IsCollecting = true;
            engine::Weak<OfferwallSdkManager> self(this);
            s_Service->getBalance([self](const sdk::OfferwallBalance& balance) {
                if (OfferwallSdkManager* manager = self.get())
                    manager->OnBalance(balance);
            });
            break;
        }
        case sdk::OfferwallEventType::RequestSucceeded:
        case sdk::OfferwallEventType::PurchaseRequest:
        case sdk::OfferwallEventType::RewardRequest:
            break;
    }
}

void OfferwallSdkManager::OnBalance(const sdk::OfferwallBalance& balance) {
    if (!balance.m_Ok) {
        // Every way out of the collection clears the mark, otherwise later closes would no longer
        // be collected.
        m_IsCollecting = false;
        engine::logInfo("The offerwall balance could not be read: " + balance.m_Error);
        return;
    }
    // Checked before anything is spent, as the amount later goes to the callback as an int. Zero
    // passes this test and ends at the next one.
    if (balance.m_Balance < 0 || balance.m_Balance > kMAX_BALANCE) {
        m_IsCollecting = false;
        engine::logWarning("The offerwall reported an impossible balance of " +
                           std::to_string(balance.m_Balance) + " " + balance.m_Currency +
                           ": nothing is collected");
        return;
    }
    // With nobody to receive the reward, nothing is spent and the balance stays with the service
    // for a later close. On a zero balance the callback is kept for the same purpose.
    if (balance.m_Balance == 0 || !m_RewardCallback) {
        m_IsCollecting = false;
        return;
    }
    engine::Weak<OfferwallSdkManager> self(this);
    // The reward is the amount the service confirms, not the balance read before: with a balance
    // of 120 and 100 confirmed as spent, the callback gets 100.
    s_Service->spend(balance.m_Balance, [self](const sdk::OfferwallSpend& spend) {
        OfferwallSdkManager* manager = self.get();
        if (!manager)
            return;
        manager->m_IsCollecting = false;
        if (!spend.m_Ok || spend.m_Spent <= 0) {
            engine::logInfo("The offerwall balance could not be spent: " + spend.m_Error);
            return;
        }
        auto callback = std::move(manager->m_RewardCallback);
        // Emptied before the call so that one show pays out at most once, and so that a show
        // started from the callback keeps its own.
        manager->m_RewardCallback = nullptr;
        if (callback)
            callback(static_cast<int>(spend.m_Spent));
    });
}

void OfferwallSdkManager::SetPrivacyPolicy(bool isUserConsent, bool IsBelowConsentAge) {
    if (!s_Service)
        return;
    s_Service->setUserConsent(isUserConsent);
    s_Service->setBelowConsentAge(IsBelowConsentAge);
}

void OfferwallSdkManager::DisposeObject() {
    OnConnect.clear();
    // The listener is set only by initialization, so there is one to remove only after that has
    // run.
    if (s_Service && m_IsInitialized)
        s_Service->setListener(nullptr);
    m_RewardCallback = nullptr;
    m_IsInitialized = false;
    SingletonGameObject<OfferwallSdkManager>::DisposeObject();
}
