#pragma once
// The one wrapper around the ad network: rewarded videos, interstitials and the banner, with the
// ads-ignore flag (ad removal bought) and the busy signal for the network indicator.
#include <functional>
#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/event.h"
#include "game/frame/action.h"
#include "game/frame/singleton_game_object.h"

namespace sdk {
class AdNetwork;
struct AdEvent;
}  // namespace sdk

class AdManager : public SingletonGameObject<AdManager> {
    ENGINE_COMPONENT(AdManager, SingletonGameObject<AdManager>)
public:
    enum class kSTATE {
        None = 0,
        NotInit = 1,
        Failed = 2,
        FailedToDisplay = 3,
        Rewarded = 4,
        FreeRewarded = 5,
        Cancel = 6
    };
    STORY_ENUM_NAMES_IN_CLASS(kSTATE, None, NotInit, Failed, FailedToDisplay, Rewarded, FreeRewarded, Cancel)
    static constexpr float kRELOAD_DELAY = 1.0f;

    // True while an ad request waits for the network.
    static inline engine::Event<bool> OnConnect;

    struct Placements {
        std::string m_Banner;
        std::string m_Interstitial;
        std::string m_Rewarded;
    };
    // The network must outlive the manager; nullptr = none (the uninitialised path).
    void Initialization(sdk::AdNetwork* network, Placements placements, std::string sdkKey);
    // Whether Initialization was given a network (started; not necessarily initialised yet).
    bool IsStarted() const { return m_Network != nullptr; }

    void ShowRewardedVideo(std::function<void(kSTATE)> callback);
    // True when a rewarded video can be asked for now (an initialised network, or ads ignored).
    bool IsRewardedAvailable() const {
        return m_IsAdsIgnore || (IsReady() && !m_Placements.m_Rewarded.empty());
    }
    void ShowInterstitial(Action closeCallback);
    bool IsReadyInterstitialAd() const;
    void ShowBanner();
    void HideBanner();
    bool IsShowBanner() const { return m_IsShowBanner; }
    void SetAdsIgnore(bool ignore) { m_IsAdsIgnore = ignore; }
    bool AdsIgnore() const { return m_IsAdsIgnore; }
    static bool IsNotRewardState(kSTATE state) {
        return state != kSTATE::Rewarded && state != kSTATE::FreeRewarded;
    }
    void DisposeObject() override;

protected:
    void update() override;

private:
    bool IsReady() const;
    void OnAdEvent(const sdk::AdEvent& event);
    void EndRewarded(kSTATE state);
    void EndInterstitial();

    sdk::AdNetwork* m_Network = nullptr;
    Placements m_Placements;
    std::function<void(kSTATE)> m_RewardedVideoCallback;
    Action m_InterstitialCloseCallback;
    bool m_IsAdsIgnore = false;
    bool m_IsShowBanner = false;
    float m_RewardedReload = -1;
    float m_InterstitialReload = -1;
};
