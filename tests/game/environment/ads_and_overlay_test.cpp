// The ad-removal item and the network overlay as the game wires them: the record's item 202 turns the ad
// wrapper's ads off, and bundle downloads and ad loads keep the overlay up so that no touch gets through.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "game/assets/based_packet.h"
#include "game/assets/packet_manager.h"
#include "game/shop/ad_manager.h"
#include "sdk/ads/simulated_ad_network.h"
#include "tests/game/environment/environment_fixture.h"

namespace {

constexpr const char* kWITH_AD_REMOVAL = R"({"NAME": "Mina", "ITEM": {"202": {"ITEM_CODE": 202, "QTY": 0}}})";
constexpr const char* kWITHOUT_AD_REMOVAL =
    R"({"NAME": "Mina", "ITEM": {"200": {"ITEM_CODE": 200, "QTY": 5}}})";

class AdsAndOverlayTest : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        // Taps reach widgets through the toolkit, the UI root's fit and its camera.
        m_Ui = std::make_unique<engine::ui::UiSystem>(m_Game.app());
        engine::GameObject* root = &GameManager::Instance()->GetUIRoot()->gameObject();
        root->addComponent<engine::ui::UiRoot>();
        engine::GameObject::create("UICamera", root)->addComponent<engine::ui::UiCamera>();
        // The game pushes the overlay at boot, after the environment is installed: push it the same way.
        GameManager::Instance()->Pop<UINetworkProgress>();
        GameManager::Instance()->Push<UINetworkProgress>(Constants::kPATH_UI_NETWORK_PROGRESS);
        sdk::SimulatedAdNetwork::Settings settings;
        settings.m_LoadFrames = 40;
        settings.m_WatchFrames = 20;
        m_Network = std::make_unique<sdk::SimulatedAdNetwork>(settings);
        m_Ads = AdManager::Instance();
        m_Ads->Initialization(m_Network.get(), {"banner", "interstitial", "rewarded"}, "key");
        m_Game.step(5);  // initialized; the first ads are still loading
    }
    void TearDown() override {
        if (AdManager::HasInstance())
            AdManager::Instance()->DisposeObject();
        if (PacketManager::HasInstance())
            PacketManager::Instance()->DisposeObject();
        EnvironmentTest::TearDown();
    }

    // A full-screen button below every overlay; counts the presses that reach it.
    void AddButtonBelow() {
        auto* under =
            engine::GameObject::create("Under", &GameManager::Instance()->GetUIRoot()->gameObject());
        under->addComponent<engine::ui::Panel>()->setDepth(10);
        under->addComponent<engine::ui::TouchArea>()->setBox({0, 0}, {720, 1280});
        under->addComponent<engine::ui::Button>()->addOnClick([this] { ++m_Presses; });
    }
    void Tap() {
        m_Game.tap({360, 640});
        m_Game.step();
    }
    static bool OverlayUp() { return GameManager::Instance()->IsActive<UINetworkProgress>(); }

    std::unique_ptr<engine::ui::UiSystem> m_Ui;
    std::unique_ptr<sdk::SimulatedAdNetwork> m_Network;
    AdManager* m_Ads = nullptr;
    int m_Presses = 0;
};

// A download that runs until the test lets it finish.
class HeldPacket : public BasedPacket {
public:
    bool m_Release = false;
    engine::Routine Execute(Action done) override {
        while (!m_Release)
            co_await engine::NextFrame{};
        done();
    }
};

TEST_F(AdsAndOverlayTest, TheAdRemovalItemSilencesAdsUntilARecordWithoutIt) {
    SignIn(kWITH_AD_REMOVAL);
    EXPECT_TRUE(m_Ads->AdsIgnore()) << "owned, even with quantity 0";

    AdManager::kSTATE state = AdManager::kSTATE::None;
    m_Ads->ShowRewardedVideo([&](AdManager::kSTATE s) { state = s; });
    EXPECT_EQ(state, AdManager::kSTATE::FreeRewarded) << "the reward without an ad";
    bool closed = false;
    m_Ads->ShowInterstitial([&] { closed = true; });
    EXPECT_TRUE(closed) << "no interstitial: the close callback runs at once";
    m_Ads->ShowBanner();
    m_Game.step(30);
    EXPECT_FALSE(m_Ads->IsShowBanner());
    EXPECT_FALSE(m_Network->isShowing());
    EXPECT_FALSE(m_Network->isBannerVisible());
    EXPECT_FALSE(OverlayUp()) << "nothing waits for the network";

    auto partial = engine::json::parse(R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 9}}})");
    Data().ApplyPartialUpdate(*partial);
    EXPECT_TRUE(m_Ads->AdsIgnore()) << "a partial update without the item leaves ads off";

    SignIn(kWITHOUT_AD_REMOVAL);
    EXPECT_FALSE(m_Ads->AdsIgnore()) << "a new record without the item turns them on again";
    m_Game.step(60);  // the interstitial has loaded
    closed = false;
    m_Ads->ShowInterstitial([&] { closed = true; });
    m_Game.step();
    EXPECT_TRUE(m_Network->isShowing()) << "the interstitial plays";
    m_Game.step(60);
    EXPECT_TRUE(closed);
}

TEST_F(AdsAndOverlayTest, TheOverlayTakesTheTouchesWhileADownloadOrAnAdLoadIsBusy) {
    AddButtonBelow();
    Tap();
    ASSERT_EQ(m_Presses, 1) << "the button takes a tap while nothing is busy";

    struct Busy {
        const char* m_Name;
        std::function<void()> m_Start;
        std::function<void()> m_Finish;
    };
    auto packet = std::make_shared<HeldPacket>();
    AdManager::kSTATE state = AdManager::kSTATE::None;
    const Busy cases[] = {
        {"a bundle download",
         [&] {
             PacketManager::Instance()->AddPacket(packet);
             m_Game.step();
         },
         [&] {
             packet->m_Release = true;
             m_Game.step(2);
         }},
        {"a rewarded ad that loads",
         [&] {
             ASSERT_FALSE(m_Network->isRewardedReady("rewarded")) << "still loading";
             m_Ads->ShowRewardedVideo([&](AdManager::kSTATE s) { state = s; });
         },
         [&] { m_Game.stepUntil([&] { return state != AdManager::kSTATE::None; }, 200); }},
    };
    for (const Busy& c : cases) {
        m_Presses = 0;
        c.m_Start();
        EXPECT_TRUE(OverlayUp()) << c.m_Name;
        Tap();
        EXPECT_EQ(m_Presses, 0) << c.m_Name << ": the overlay takes the tap";

        // A server request that ends meanwhile does not lower the overlay under the busy service.
        Environment().ShowNetworkProgress();
        Environment().HideNetworkProgress();
        EXPECT_TRUE(OverlayUp()) << c.m_Name;

        c.m_Finish();
        EXPECT_FALSE(OverlayUp()) << c.m_Name;
        Tap();
        EXPECT_EQ(m_Presses, 1) << c.m_Name << ": the button takes taps again";
    }
}

}  // namespace
