#pragma once
// The ad mediation service: banner, interstitial and rewarded ads by placement, reported as events.
#include <cstdint>
#include <functional>
#include <string>

namespace sdk {

enum class AdKind { Banner, Interstitial, Rewarded };

enum class AdEventType {
    Initialized,
    Loaded,
    LoadFailed,
    DisplayFailed,
    Displayed,
    Hidden,
    ReceivedReward,
};

struct AdEvent {
    AdEventType m_Type;
    AdKind m_Kind;
    std::string m_Placement;  // empty for Initialized
    std::string m_Error;      // for the failures
};

using AdListener = std::function<void(const AdEvent&)>;

// Events are raised on the main thread, never inside the call that caused them.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void setSdkKey(std::string key) = 0;
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
    // One listener receives every event; an empty function unsubscribes.
    virtual void setListener(AdListener listener) = 0;

    virtual void createBanner(const std::string& placement) = 0;  // anchored bottom centre
    virtual void setBannerBackgroundColor(std::uint32_t rgba) = 0;
    virtual void showBanner(const std::string& placement) = 0;
    virtual void hideBanner(const std::string& placement) = 0;

    virtual bool isInterstitialReady(const std::string& placement) const = 0;
    virtual void loadInterstitial(const std::string& placement) = 0;
    virtual void showInterstitial(const std::string& placement) = 0;

    virtual bool isRewardedReady(const std::string& placement) const = 0;
    virtual void loadRewarded(const std::string& placement) = 0;
    virtual void showRewarded(const std::string& placement) = 0;

    virtual void setHasUserConsent(bool consent) = 0;
    virtual void setDoNotSell(bool doNotSell) = 0;

    // One frame of the service's own work.
    virtual void update() = 0;
};

// The full-screen card that stands for an ad: "advertisement", a countdown, then a close button.
class AdOverlay {
public:
    virtual ~AdOverlay() = default;
    // `closed(watchedToEnd)` runs once, on the main thread, when the player closes the card.
    virtual void show(AdKind kind, const std::string& placement, double countdownSeconds,
                      std::function<void(bool watchedToEnd)> closed) = 0;
    // Removes the card without calling `closed` (the service is shutting down).
    virtual void dismiss() = 0;
};

}  // namespace sdk
