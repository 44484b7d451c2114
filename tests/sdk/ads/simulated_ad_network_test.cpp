/*
 * Drives the simulated ad network without a game or UI, one update per frame, and checks which
 * events it reports and in what order. Events become texts such as "loaded@rv", so whole sequences
 * compare as lists. An ad has to be initialized, loaded and shown in that order, and results
 * arrive in later updates, not inside the calls. The outcome comes from a scripted queue, from the
 * settings, or from an overlay whose callback the test calls in place of the player.
 */
#include "sdk/ads/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sdk::AdEvent;
using sdk::AdEventType;
using sdk::AdKind;
using sdk::AdOutcome;
using sdk::SimulatedAdNetwork;

// Has no default case, so compilers that warn about unhandled enumerators point here when
// AdEventType grows.
std::string name(AdEventType type) {
    switch (type) {
        case AdEventType::Initialized:
            return "initialized";
        case AdEventType::Loaded:
            return "loaded";
        case AdEventType::LoadFailed:
            return "loadFailed";
        case AdEventType::DisplayFailed:
            return "displayFailed";
        case AdEventType::Displayed:
            return "displayed";
        case AdEventType::Hidden:
            return "hidden";
        case AdEventType::ReceivedReward:
            return "reward";
    }
    return "?";
}

// A network with short delays whose events are written down as "kind:event@placement".
class AdNetworkTest : public ::testing::Test {
protected:
    AdNetworkTest()
        : m_Network(SimulatedAdNetwork::Settings{true, 1, 3, 5, 5.0, AdOutcome::Reward, AdOutcome::Reward}) {
        m_Network.setListener([this](const AdEvent& event) {
            m_Events.push_back(name(event.m_Type) + "@" + event.m_Placement);
            // Error texts go into a list of their own, so the event sequences compare without
            // them.
            if (!event.m_Error.empty()) {
                m_Errors.push_back(event.m_Error);
            }
        });
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Network.update();
        }
    }
    // Clears the initialized event so that a test's list starts with its own events. Returns void
    // because ASSERT_TRUE needs that.
    void initialize() {
        m_Network.setSdkKey("key");
        m_Network.initialize();
        frames(3);
        ASSERT_TRUE(m_Network.isInitialized());
        m_Events.clear();
    }

    SimulatedAdNetwork m_Network;
    std::vector<std::string> m_Events;
    std::vector<std::string> m_Errors;
};

TEST_F(AdNetworkTest, InitializesOnALaterFrameNotInsideTheCall) {
    m_Network.initialize();
    EXPECT_FALSE(m_Network.isInitialized());
    EXPECT_TRUE(m_Events.empty());
    frames(2);
    EXPECT_TRUE(m_Network.isInitialized());
    // Nothing follows the @ because initialization belongs to no placement.
    EXPECT_EQ(m_Events, std::vector<std::string>{"initialized@"});
}

TEST_F(AdNetworkTest, RewardedOutcomesGiveTheirEventSequences) {
    struct Case {
        AdOutcome m_Outcome;
        std::vector<std::string> m_Events;
    };
    // Cancel differs from Reward only by the missing reward event. A failed load ends the sequence
    // at once, and a failed display is not followed by hidden.
    const Case cases[] = {
        {AdOutcome::Reward, {"loaded@rv", "displayed@rv", "reward@rv", "hidden@rv"}},
        {AdOutcome::Cancel, {"loaded@rv", "displayed@rv", "hidden@rv"}},
        {AdOutcome::LoadFailure, {"loadFailed@rv"}},
        {AdOutcome::DisplayFailure, {"loaded@rv", "displayFailed@rv"}},
    };
    initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_Outcome));
        m_Events.clear();
        // Scripted before the load, because the outcome already decides whether the load succeeds.
        m_Network.script(AdKind::Rewarded, c.m_Outcome);
        m_Network.loadRewarded("rv");
        frames(5);
        // After LoadFailure nothing is ready, so the show is skipped and loadFailed stays the only
        // event.
        if (m_Network.isRewardedReady("rv")) {
            m_Network.showRewarded("rv");
            // The one event is the loaded one from before the call.
            EXPECT_EQ(m_Events.size(), 1u);  // nothing inside the call
            frames(10);
        }
        EXPECT_EQ(m_Events, c.m_Events);
        EXPECT_FALSE(m_Network.isShowing());
        // Showing uses the ad up, even when the display fails, so each show needs a new load.
        EXPECT_FALSE(m_Network.isRewardedReady("rv"));
    }
}

TEST_F(AdNetworkTest, ScriptRunsInOrderThenTheSettingsDefault) {
    initialize();
    // The first two loads use up the two scripted failures; the third finds the script empty and
    // takes the Reward default of the settings, so it becomes ready.
    m_Network.script(AdKind::Interstitial, AdOutcome::LoadFailure);
    m_Network.script(AdKind::Interstitial, AdOutcome::LoadFailure);
    std::vector<bool> ready;
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_Network.loadInterstitial("is");
        frames(5);
        ready.push_back(m_Network.isInterstitialReady("is"));
    }
    EXPECT_EQ(ready, (std::vector<bool>{false, false, true}));
}

TEST_F(AdNetworkTest, ShowingWithoutALoadedAdOrBeforeInitFails) {
    // Loading before initialization is not kept for later: it fails at the next update.
    m_Network.loadRewarded("rv");
    frames(1);
    EXPECT_EQ(m_Events, std::vector<std::string>{"loadFailed@rv"});
    initialize();
    m_Network.showInterstitial("is");
    frames(1);
    EXPECT_EQ(m_Events, std::vector<std::string>{"displayFailed@is"});
    // Looks at the last error only, because initialize clears the events but keeps the errors, and
    // the failed load may have left one.
    EXPECT_EQ(m_Errors.back(), "no ad is loaded");
}

TEST_F(AdNetworkTest, BannerIsVisibleOnlyWhenLoadedAndWanted) {
    initialize();
    m_Network.createBanner("bn");
    m_Network.setBannerBackgroundColor(0x000000FFu);
    // Asked for before the load is done: the wish is remembered, and the banner appears once
    // loading has finished.
    m_Network.showBanner("bn");
    EXPECT_FALSE(m_Network.isBannerVisible());
    frames(5);
    EXPECT_EQ(m_Events, std::vector<std::string>{"loaded@bn"});
    EXPECT_TRUE(m_Network.isBannerVisible());
    // Hiding works at once, without an update, and leaves the color as it was set.
    m_Network.hideBanner("bn");
    EXPECT_FALSE(m_Network.isBannerVisible());
    EXPECT_EQ(m_Network.bannerColor(), 0x000000FFu);
}

// An overlay the test closes by hand, as the player would.
class ManualOverlay : public sdk::AdOverlay {
public:
    // Keeps the callback instead of calling it, so the ad stays up until the test decides.
    void show(AdKind, const std::string&, double countdownSeconds,
              std::function<void(bool)> closed) override {
        m_Countdown = countdownSeconds;
        m_Closed = std::move(closed);
    }
    // Lets go of the callback, so it cannot be called once the ad has been dismissed.
    void dismiss() override {
        m_Dismissed = true;
        m_Closed = nullptr;
    }
    double m_Countdown = 0;
    bool m_Dismissed = false;
    std::function<void(bool)> m_Closed;
};

TEST_F(AdNetworkTest, OverlayDecidesBetweenRewardAndCancel) {
    ManualOverlay overlay;
    m_Network.setOverlay(&overlay);
    initialize();
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        m_Events.clear();
        m_Network.loadRewarded("rv");
        frames(5);
        m_Network.showRewarded("rv");
        // Far more than the 5 frames in the settings that end an ad without an overlay.
        frames(100);  // the card stays until closed
        EXPECT_TRUE(m_Network.isShowing());
        ASSERT_TRUE(overlay.m_Closed);
        EXPECT_DOUBLE_EQ(overlay.m_Countdown, 5.0);
        // Moved out before the call, so a dismiss made from inside it could clear m_Closed without
        // destroying the function that is running.
        auto closed = std::move(overlay.m_Closed);
        closed(watched);
        frames(1);
        // True from the overlay puts the reward event before hidden; false leaves it out.
        const std::vector<std::string> expected =
            watched ? std::vector<std::string>{"loaded@rv", "displayed@rv", "reward@rv", "hidden@rv"}
                    : std::vector<std::string>{"loaded@rv", "displayed@rv", "hidden@rv"};
        EXPECT_EQ(m_Events, expected);
    }
}

TEST(AdNetworkSettingsTest, SettingsSetOutcomesAndAvailability) {
    SimulatedAdNetwork::Settings settings;
    // Members are applied one by one, so the text given for watchFrames does not stop the others
    // from taking effect.
    SimulatedAdNetwork::applySettings(settings, R"({"rewarded":"cancel","interstitial":"displayFailure",
                                                    "loadFrames":7,"available":false,"watchFrames":"x"})");
    EXPECT_EQ(settings.m_Rewarded, AdOutcome::Cancel);
    EXPECT_EQ(settings.m_Interstitial, AdOutcome::DisplayFailure);
    EXPECT_EQ(settings.m_LoadFrames, 7);
    EXPECT_EQ(settings.m_WatchFrames, 60);  // wrong type keeps the default
    SimulatedAdNetwork network(settings);
    network.initialize();
    // Ten updates change nothing, because an unavailable network never finishes initializing.
    for (int i = 0; i < 10; ++i) {
        network.update();
    }
    EXPECT_FALSE(network.isInitialized());
}

}  // namespace
