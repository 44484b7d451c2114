#pragma once
// Our ad network stand-in: scripted outcomes, latency in frames, an optional on-screen card.
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "sdk/ads/ad_network.h"
#include "sdk/common/frame_delays.h"

namespace sdk {

// What the next ad of a kind does: Reward = watched to the end (rewarded ads also raise ReceivedReward before
// Hidden), Cancel = closed early (Hidden only), LoadFailure, DisplayFailure.
enum class AdOutcome { Reward, Cancel, LoadFailure, DisplayFailure };

class SimulatedAdNetwork : public AdNetwork {
public:
    struct Settings {
        bool m_Available = true;  // false: initialize() never reports Initialized
        int m_InitFrames = 1;
        int m_LoadFrames = 30;
        int m_WatchFrames = 60;           // how long an ad "plays" without an overlay
        double m_CountdownSeconds = 5.0;  // the overlay's countdown
        AdOutcome m_Interstitial = AdOutcome::Reward;
        AdOutcome m_Rewarded = AdOutcome::Reward;
    };
    // Reads "ads" settings: {"available", "initFrames", "loadFrames", "watchFrames", "countdownSeconds",
    // "interstitial": "reward|cancel|loadFailure|displayFailure", "rewarded": ...}.
    static void applySettings(Settings& settings, std::string_view sectionJson);
    static bool parseOutcome(std::string_view text, AdOutcome& out);

    SimulatedAdNetwork() = default;
    explicit SimulatedAdNetwork(Settings settings) : m_Settings(settings) {}
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // The next ads of a kind follow these outcomes in order; afterwards the settings' default applies.
    void script(AdKind kind, AdOutcome outcome);
    // Not owned; null shows ads without a card (headless, tests).
    void setOverlay(AdOverlay* overlay) { m_Overlay = overlay; }

    void setSdkKey(std::string key) override { m_SdkKey = std::move(key); }
    void initialize() override;
    bool isInitialized() const override { return m_Initialized; }
    void setListener(AdListener listener) override { m_Listener = std::move(listener); }

    void createBanner(const std::string& placement) override;
    void setBannerBackgroundColor(std::uint32_t rgba) override { m_BannerColor = rgba; }
    void showBanner(const std::string& placement) override;
    void hideBanner(const std::string& placement) override;

    bool isInterstitialReady(const std::string& placement) const override;
    void loadInterstitial(const std::string& placement) override { load(AdKind::Interstitial, placement); }
    void showInterstitial(const std::string& placement) override { show(AdKind::Interstitial, placement); }

    bool isRewardedReady(const std::string& placement) const override;
    void loadRewarded(const std::string& placement) override { load(AdKind::Rewarded, placement); }
    void showRewarded(const std::string& placement) override { show(AdKind::Rewarded, placement); }

    void setHasUserConsent(bool consent) override { m_HasUserConsent = consent; }
    void setDoNotSell(bool doNotSell) override { m_DoNotSell = doNotSell; }

    void update() override { m_Delays.update(); }

    // For tests and the debug view.
    bool isShowing() const { return m_Showing; }
    bool isBannerVisible() const { return m_BannerLoaded && m_BannerWanted; }
    std::uint32_t bannerColor() const { return m_BannerColor; }
    bool hasUserConsent() const { return m_HasUserConsent; }
    bool doNotSell() const { return m_DoNotSell; }
    int shownCount(AdKind kind) const;
    const std::string& sdkKey() const { return m_SdkKey; }

private:
    struct Slot {
        bool m_Loading = false;
        bool m_Ready = false;
        AdOutcome m_Outcome = AdOutcome::Reward;  // of the loaded ad
    };

    AdOutcome nextOutcome(AdKind kind);
    void load(AdKind kind, const std::string& placement);
    void show(AdKind kind, const std::string& placement);
    void finishShow(AdKind kind, const std::string& placement, AdOutcome outcome);
    void emit(AdEventType type, AdKind kind, const std::string& placement, std::string error = {});
    Slot& slot(AdKind kind, const std::string& placement) { return m_Slots[{kind, placement}]; }

    Settings m_Settings;
    AdListener m_Listener;
    AdOverlay* m_Overlay = nullptr;
    FrameDelays m_Delays;
    std::string m_SdkKey;
    bool m_Initializing = false;
    bool m_Initialized = false;
    bool m_Showing = false;
    std::map<std::pair<AdKind, std::string>, Slot> m_Slots;
    std::map<AdKind, std::deque<AdOutcome>> m_Script;
    std::map<AdKind, int> m_Shown;
    std::string m_BannerPlacement;
    bool m_BannerLoaded = false;
    bool m_BannerWanted = false;
    std::uint32_t m_BannerColor = 0;
    bool m_HasUserConsent = false;
    bool m_DoNotSell = false;
};

}  // namespace sdk
