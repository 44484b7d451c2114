/*
 * Shows ads through a network that answers with events. Initialization registers OnAdEvent as the
 * listener, and the Initialized event preloads the full-screen ads. A show call stores its
 * callback, then displays a ready ad or starts a load whose Loaded event displays it. EndRewarded
 * and EndInterstitial lower the busy signal, answer the stored callback once and arm a reload
 * timer. That timer is counted down in update(), which also drives the network and so has to keep
 * running.
 */
#include "game/shop/ad_manager.h"

#include "engine/core/time.h"
#include "sdk/ads/ad_network.h"

void AdManager::Initialization(sdk::AdNetwork* network, Placements placements, std::string sdkKey) {
    m_Network = network;
    m_Placements = std::move(placements);
    if (!m_Network)
        return;
    // The network outlives this manager, so the listener holds a weak reference and ignores events
    // that arrive after the manager is gone.
    engine::Weak<AdManager> self(this);
    m_Network->setListener([self](const sdk::AdEvent& event) {
        if (AdManager* manager = self.get())
            manager->OnAdEvent(event);
    });
    m_Network->setSdkKey(std::move(sdkKey));
    // Comes last, so the listener and the key are in place before the network can report
    // Initialized.
    m_Network->initialize();
}

bool AdManager::IsReady() const {
    return m_Network && m_Network->isInitialized();
}

// The callback has to be callable, since the two early answers invoke it without a check.
void AdManager::ShowRewardedVideo(std::function<void(kSTATE)> callback) {
    if (m_IsAdsIgnore) {
        callback(kSTATE::FreeRewarded);
        return;
    }
    if (!IsReady() || m_Placements.m_Rewarded.empty()) {
        callback(kSTATE::NotInit);
        return;
    }
    OnConnect.raise(true);
    // Stored before the show or load because the Loaded event takes a stored callback as the sign
    // that a player is waiting. A background preload has none and is not displayed by itself.
    m_RewardedVideoCallback = std::move(callback);
    if (m_Network->isRewardedReady(m_Placements.m_Rewarded))
        m_Network->showRewarded(m_Placements.m_Rewarded);
    else
        m_Network->loadRewarded(m_Placements.m_Rewarded);
}

void AdManager::ShowInterstitial(Action closeCallback) {
    if (m_IsAdsIgnore || !IsReady() || m_Placements.m_Interstitial.empty()) {
        // With no ad to show, the close callback runs at once so that the caller's flow carries
        // on.
        if (closeCallback)
            closeCallback();
        return;
    }
    m_InterstitialCloseCallback = std::move(closeCallback);
    if (m_Network->isInterstitialReady(m_Placements.m_Interstitial)) {
        m_Network->showInterstitial(m_Placements.m_Interstitial);
    } else {
        OnConnect.raise(true);
        m_Network->loadInterstitial(m_Placements.m_Interstitial);
    }
}

bool AdManager::IsReadyInterstitialAd() const {
    return IsReady() && !m_Placements.m_Interstitial.empty() &&
           m_Network->isInterstitialReady(m_Placements.m_Interstitial);
}

void AdManager::ShowBanner() {
    if (m_IsAdsIgnore || !IsReady() || m_Placements.m_Banner.empty())
        return;
    m_IsShowBanner = true;
    m_Network->showBanner(m_Placements.m_Banner);
}

void AdManager::HideBanner() {
    // The ads-ignore flag is not consulted here, so a banner already on screen can still be taken
    // down after ads are switched off.
    if (!IsReady() || m_Placements.m_Banner.empty())
        return;
    m_IsShowBanner = false;
    m_Network->hideBanner(m_Placements.m_Banner);
}

void AdManager::OnAdEvent(const sdk::AdEvent& event) {
    using sdk::AdEventType;
    using sdk::AdKind;
    // Handled before the switch because it concerns the whole network rather than one kind of ad.
    if (event.m_Type == AdEventType::Initialized) {
        if (!m_Placements.m_Banner.empty()) {
            m_Network->createBanner(m_Placements.m_Banner);
            m_Network->setBannerBackgroundColor(0x000000FF);
        }
        if (!m_Placements.m_Interstitial.empty() &&
            !m_Network->isInterstitialReady(m_Placements.m_Interstitial))
            m_Network->loadInterstitial(m_Placements.m_Interstitial);
        if (!m_Placements.m_Rewarded.empty() && !m_Network->isRewardedReady(m_Placements.m_Rewarded))
            m_Network->loadRewarded(m_Placements.m_Rewarded);
        return;
    }
    switch (event.m_Kind) {
        case AdKind::Banner:
            // A banner that finishes loading before ShowBanner was called, or after HideBanner,
            // has to stay off the screen.
            if (event.m_Type == AdEventType::Loaded && !m_IsShowBanner)
                m_Network->hideBanner(event.m_Placement);
            break;
        case AdKind::Rewarded:
            switch (event.m_Type) {
                case AdEventType::Loaded:
                    if (m_RewardedVideoCallback && m_Network->isRewardedReady(event.m_Placement))
                        m_Network->showRewarded(event.m_Placement);
                    break;
                case AdEventType::ReceivedReward:
                    // Answers and clears the callback, so the Hidden event that follows finds none
                    // and cannot report Cancel as well. Hidden without an earlier reward means the
                    // video was closed early.
                    EndRewarded(kSTATE::Rewarded);
                    break;
                case AdEventType::LoadFailed:
                    EndRewarded(kSTATE::Failed);
                    break;
                case AdEventType::DisplayFailed:
                    EndRewarded(kSTATE::FailedToDisplay);
                    break;
                case AdEventType::Hidden:
                    EndRewarded(kSTATE::Cancel);
                    break;
                default:
                    break;
            }
            break;
        case AdKind::Interstitial:
            switch (event.m_Type) {
                case AdEventType::Loaded:
                    if (m_InterstitialCloseCallback)
                        m_Network->showInterstitial(event.m_Placement);
                    break;
                case AdEventType::LoadFailed:
                case AdEventType::DisplayFailed:
                case AdEventType::Hidden:
                    EndInterstitial();
                    break;
                default:
                    break;
            }
            break;
    }
}

void AdManager::EndRewarded(kSTATE state) {
    OnConnect.raise(false);
    // Armed after failures too, so a failed preload is tried again about a second later.
    m_RewardedReload = kRELOAD_DELAY;
    if (auto callback = std::move(m_RewardedVideoCallback)) {
        // Cleared before the call: a moved-from std::function has no guaranteed state, and the
        // callback may itself ask for another video, whose new callback must not be wiped.
        m_RewardedVideoCallback = nullptr;
        callback(state);
    }
}

void AdManager::EndInterstitial() {
    OnConnect.raise(false);
    m_InterstitialReload = kRELOAD_DELAY;
    if (Action callback = std::move(m_InterstitialCloseCallback)) {
        m_InterstitialCloseCallback = nullptr;
        callback();
    }
}

void AdManager::update() {
    if (!m_Network)
        return;
    m_Network->update();
    const float dt = engine::Time::unscaledDeltaTime();
    // Counts one timer down and returns true once when it runs out; a negative value means off.
    // From 1.0 with frames of 0.4 s it goes 0.6, 0.2, -0.2, so the third frame is due and the
    // timer is set back to -1.
    auto due = [dt](float& timer) {
        if (timer < 0)
            return false;
        timer -= dt;
        if (timer > 0)
            return false;
        timer = -1;
        return true;
    };
    if (due(m_RewardedReload) && IsReady() && !m_Network->isRewardedReady(m_Placements.m_Rewarded))
        m_Network->loadRewarded(m_Placements.m_Rewarded);
    if (due(m_InterstitialReload) && IsReady() &&
        !m_Network->isInterstitialReady(m_Placements.m_Interstitial))
        m_Network->loadInterstitial(m_Placements.m_Interstitial);
}

void AdManager::DisposeObject() {
    OnConnect.clear();
    // Has to come before m_Network is cleared, because HideBanner reaches the banner through it.
    HideBanner();
    m_IsAdsIgnore = false;
    if (m_Network)
        m_Network->setListener(nullptr);
    // Makes IsStarted() false, which lets a later AdStart::AfterSignIn initialise the manager
    // again.
    m_Network = nullptr;
    m_RewardedVideoCallback = nullptr;
    m_InterstitialCloseCallback = nullptr;
    SingletonGameObject<AdManager>::DisposeObject();
}
