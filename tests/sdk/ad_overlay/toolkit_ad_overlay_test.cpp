// The simulated ad network showing its card in a real headless frame loop, closed by taps.
#include "sdk/ad_overlay/toolkit_ad_overlay.h"

#include <gtest/gtest.h>

#include "tests/sdk/ad_overlay/card_fixture.h"

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/testing/headless_game.h"
#include "engine/ui/button.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/label.h"
#include "engine/ui/scene_renderer.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "sdk/ads/simulated_ad_network.h"

namespace {

using engine::GameObject;
using sdk::AdEvent;
using sdk::AdEventType;

// Overlay and listener are attached before initialize, so the event list begins with Initialized.
// Each test starts with the rewarded ad "rv" already loaded.
class AdOverlayTest : public CardFixture {
protected:
    AdOverlayTest() {
        m_Overlay.emplace(m_Root);
        m_Network.setOverlay(&*m_Overlay);
        m_Network.setListener([this](const AdEvent& e) { m_Events.push_back(e.m_Type); });
        m_Network.initialize();
        frames(2);
        m_Network.loadRewarded("rv");
        frames(3);
    }
    void frames(int count) {
        // The game steps first, so what a card does in a frame is known to the network's update of
        // that same frame.
        for (int i = 0; i < count; ++i) {
            m_Game.step();
            m_Network.update();
        }
    }
    // Empty when no card is up or the card has no countdown.
    std::string countdownText() {
        GameObject* countdown = m_Overlay->card() ? m_Overlay->card()->findChild("Countdown") : nullptr;
        return countdown ? countdown->getComponent<engine::ui::Label>()->text() : "";
    }

    // Declared before m_Network, so the network that points to it is destroyed first.
    std::optional<sdk::ToolkitAdOverlay> m_Overlay;
    // The 2.0 is the countdown in seconds, seen on the card as "Reward in 2".
    sdk::SimulatedAdNetwork m_Network{sdk::SimulatedAdNetwork::Settings{
        true, 0, 1, 5, 2.0, sdk::AdOutcome::Reward, sdk::AdOutcome::Reward}};
    std::vector<AdEventType> m_Events;
};

TEST_F(AdOverlayTest, CountdownThenCloseRewards) {
    m_Network.showRewarded("rv");
    frames(1);
    ASSERT_NE(m_Overlay->card(), nullptr);
    EXPECT_EQ(countdownText(), "Reward in 2");
    // During the countdown only the skip button is active, and a tap on the inactive close button
    // reports false.
    EXPECT_TRUE(m_Overlay->card()->findChild("SkipButton")->activeSelf());
    EXPECT_FALSE(m_Overlay->card()->findChild("CloseButton")->activeSelf());
    EXPECT_FALSE(m_Game.tapObject("AdOverlay/CloseButton"));  // not there yet

    // 2 s are 120 frames; the five extra keep the test off the exact boundary.
    frames(125);  // a little over 2 s at 60 frames per second
    EXPECT_EQ(countdownText(), "Reward earned");
    EXPECT_TRUE(m_Network.isShowing());  // the card waits for the player
    ASSERT_TRUE(m_Game.tapObject("AdOverlay/CloseButton"));
    frames(2);
    EXPECT_EQ(m_Overlay->card(), nullptr);
    // The object must be gone from the scene as well, not just forgotten by the overlay.
    EXPECT_EQ(m_Root->findChild("AdOverlay"), nullptr);
    EXPECT_EQ(m_Events,
              (std::vector<AdEventType>{AdEventType::Initialized, AdEventType::Loaded, AdEventType::Displayed,
                                        AdEventType::ReceivedReward, AdEventType::Hidden}));
}

TEST_F(AdOverlayTest, SkipDuringTheCountdownCancels) {
    m_Network.showRewarded("rv");
    // 30 frames are about half a second, well inside the 2 second countdown.
    frames(30);
    ASSERT_TRUE(m_Game.tapObject("AdOverlay/SkipButton"));
    frames(2);
    EXPECT_EQ(m_Overlay->card(), nullptr);
    EXPECT_EQ(m_Events.back(), AdEventType::Hidden);
    // A skipped ad is still reported as hidden; only the reward event is missing.
    EXPECT_EQ(std::count(m_Events.begin(), m_Events.end(), AdEventType::ReceivedReward), 0);
    EXPECT_FALSE(m_Network.isShowing());
}

TEST_F(AdOverlayTest, CardTakesTouchesMeantForWhatLiesBeneath) {
    GameObject* beneath = GameObject::create("Beneath", m_Root);
    // Fills the whole 720 by 1280 screen, so a tap would reach it anywhere if the card let touches
    // through. The size is set before the touch area is fitted to it.
    beneath->addComponent<engine::ui::TextureWidget>()->setSize(720, 1280);
    beneath->addComponent<engine::ui::TouchArea>()->fitToWidgets();
    int clicks = 0;
    beneath->addComponent<engine::ui::Button>()->addOnClick([&] { ++clicks; });
    m_Network.showRewarded("rv");
    frames(2);
    // The result of the tap is ignored, because the click count is what matters.
    m_Game.tapObject("Beneath");
    frames(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(AdOverlayTest, NetworkGoneRemovesTheCardWithoutCallingBack) {
    {
        // Lives in its own scope so that it is destroyed while its card is still up. Its delays
        // are 0, so one update is enough for each step.
        sdk::SimulatedAdNetwork network(sdk::SimulatedAdNetwork::Settings{
            true, 0, 0, 5, 2.0, sdk::AdOutcome::Reward, sdk::AdOutcome::Reward});
        network.setOverlay(&*m_Overlay);
        network.initialize();
        network.update();
        network.loadInterstitial("is");
        network.update();
        network.showInterstitial("is");
        ASSERT_NE(m_Overlay->card(), nullptr);
    }
    // The callback held for the card belongs to a network that no longer exists, so it must not
    // run while these frames remove the card.
    frames(2);
    EXPECT_EQ(m_Overlay->card(), nullptr);
    EXPECT_EQ(m_Root->findChild("AdOverlay"), nullptr);
}

}  // namespace
