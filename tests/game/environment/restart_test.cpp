// A restart (language change, account restore, sign-out, deletion) as the game wires it: what must be gone
// afterwards, what must work again, and what happens to requests that are still on their way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/testing/headless_game.h"
#include "game/environment/game_environment.h"
#include "game/environment/install_game_environment.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/boot/first_scene.h"
#include "game/frame/boot/initialization.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_base_network_progress.h"
#include "game/screens/common/common_templates.h"
#include "game/screens/common/ui_asset_direction.h"
#include "game/server/active_user_tracker.h"
#include "game/server/network_manager.h"
#include "game/services/sound_manager.h"
#include "game/shop/ad_manager.h"
#include "game/story/director/story_manager.h"
#include "game/user/data_manager.h"
#include "sdk/ads/simulated_ad_network.h"
#include "tests/game/environment/environment_fixture.h"
#include "tests/game/frame/popups/stand_in_screens.h"
#include "tests/game/server/scripted_functions.h"

namespace {

constexpr const char* kSTATUS = R"({"DT": 1700000000000})";
constexpr const char* kRECORD = R"({"NAME": "Mina", "ACTIVE_DT": 0})";

// The fixture brings the wired game as far as the title, where a restart can be asked for through
// m_Boot. The backend is m_Functions, which records calls and lets a test answer them later or
// leave them hanging.
class RestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A record left over from an earlier test would count as a signed-in player, so the data
        // manager is emptied before the game exists.
        DataManager::Dispose();
        RegisterCommonTemplates();
        RegisterStandInScreens(m_Log);
        m_Game = std::make_unique<engine::HeadlessGame>();
        // The environment goes in before the first scene is built, so boot already runs with it.
        // It gets a pointer to m_Functions, which therefore has to stay alive until TearDown
        // uninstalls it.
        m_Installed = InstallGameEnvironment(&m_Functions);
        m_Boot = FirstScene::Build();
        // The sign-in check of the boot answers one frame later, and only then does the logo come
        // up. Without this step the back key below would have no logo to skip.
        m_Game->step();
        m_Game->pressBack();  // past the logo, to the title
    }
    void TearDown() override {
        if (SoundManager::HasInstance())
            SoundManager::Instance()->DisposeObject();
        // Instance() makes a new ad manager when there is none, so HasInstance() is asked first to
        // avoid creating one just to dispose of it.
        if (AdManager::HasInstance())
            AdManager::Instance()->DisposeObject();
        UninstallGameEnvironment();
        // The hooks and seams are process-wide. They are emptied here so that nothing bound to
        // this test's game is called by the next one.
        GameEnvironmentHooks::Get() = {};
        BootSeams::Get() = {};
        m_Game.reset();
    }

    // Puts in a server status and a guest's record directly, without a login call, so m_Functions
    // records nothing for it.
    void SignIn() {
        DataManager::Instance().SetServerData(*engine::json::parse(kSTATUS));
        DataManager::Instance().SetUserData(*engine::json::parse(kRECORD), SettingData::kLOGIN_TYPE::Guest);
    }
    std::size_t CallsNamed(const std::string& name) const {
        std::size_t count = 0;
        for (const auto& call : m_Functions.m_Calls)
            count += call.m_Name == name ? 1 : 0;
        return count;
    }
    // Gives the first call with this name, or the size of the list when there is none. A caller
    // has to compare the result with the size before using it as an index.
    std::size_t IndexOf(const std::string& name) const {
        for (std::size_t i = 0; i < m_Functions.m_Calls.size(); ++i) {
            if (m_Functions.m_Calls[i].m_Name == name)
                return i;
        }
        return m_Functions.m_Calls.size();
    }
    static bool OverlayUp() { return GameManager::Instance()->IsActive<UINetworkProgress>(); }

    TestPackage m_Package{TestName()};
    std::vector<std::string> m_Log;
    std::unique_ptr<engine::HeadlessGame> m_Game;
    ScriptedFunctions m_Functions;
    InstalledGameEnvironment m_Installed;
    Initialization* m_Boot = nullptr;
    sdk::SimulatedAdNetwork m_Ads;
};

TEST_F(RestartTest, LeavesNoOldDirectorAdManagerOrHeartbeatAndFreshOnesWork) {
    // The weak handles follow the old objects themselves. A new manager of the same type made by
    // the restart does not fill them again, so old and new can be told apart.
    engine::Weak<StoryManager> director(StoryManager::Instance());
    AdManager* ads = AdManager::Instance();
    ads->Initialization(&m_Ads, {"banner", "interstitial", "rewarded"}, "key");
    // Sets a flag that a new ad manager does not have. Reading false after the restart then shows
    // that the state did not carry over.
    ads->SetAdsIgnore(true);
    engine::Weak<AdManager> oldAds(ads);
    engine::Weak<ActiveUserTracker> heartbeat(LiveHeartbeat());
    ASSERT_TRUE(director.get() && oldAds.get() && heartbeat.get());

    m_Boot->ReStart();

    // No frame runs between ReStart and these checks, so the old managers have to be gone by the
    // time it returns.
    EXPECT_EQ(director.get(), nullptr) << "the story director is disposed";
    EXPECT_FALSE(StoryManager::HasInstance());
    EXPECT_EQ(oldAds.get(), nullptr) << "the ad wrapper is disposed";
    EXPECT_FALSE(AdManager::HasInstance());
    EXPECT_EQ(heartbeat.get(), nullptr) << "the heartbeat is disposed";
    ASSERT_NE(LiveHeartbeat(), nullptr) << "and replaced";
    EXPECT_TRUE(PoolManager::Instance()->HasKey<UIAssetDirection>()) << "the marker's pool is made again";

    // The fresh ones: a director that answers the record's question, an ad wrapper without the old flag,
    // and a heartbeat that sends once a status and a record exist.
    ASSERT_NE(StoryManager::Instance(), nullptr);
    // The hook is checked before it is called, since an empty one would end the test with an
    // unclear error.
    ASSERT_TRUE(GameEnvironmentHooks::Get().m_CurrentDirectionIndex);
    EXPECT_EQ(GameEnvironmentHooks::Get().m_CurrentDirectionIndex(), 0);
    EXPECT_FALSE(AdManager::Instance()->AdsIgnore());
    AdManager::kSTATE state = AdManager::kSTATE::None;
    // The state starts as None, so NotInit can only come from the callback, which has to run
    // before ShowRewardedVideo returns.
    AdManager::Instance()->ShowRewardedVideo([&](AdManager::kSTATE s) { state = s; });
    EXPECT_EQ(state, AdManager::kSTATE::NotInit) << "not started again until the next sign-in";
    SignIn();
    // At 60 frames a second, 70 frames are a little over one second, enough for one heartbeat. The
    // recorded calls are not cleared by the restart, so a count of 1 also shows that the old
    // heartbeat sent nothing.
    m_Game->step(70);
    EXPECT_EQ(CallsNamed("onUpdateActiveDT"), 1u);
}

TEST_F(RestartTest, EndsRequestsInFlightWithoutTheirCallbacksOrMerges) {
    SignIn();
    m_Game->step(70);  // the heartbeat goes out and stays unanswered
    const std::size_t beat = IndexOf("onUpdateActiveDT");
    ASSERT_LT(beat, m_Functions.m_Calls.size());

    // A screen's request whose callback would reach into the title, which the restart destroys.
    engine::Weak<SLayer> title(GameManager::Instance()->FindByName("UITitle"));
    ASSERT_TRUE(title.get());
    bool calledBack = false;
    // The callback does what a real screen might do: touch its layer, then merge the answer into
    // the record. It sets calledBack first, so even a run that finds no title is noticed.
    NetworkManager::Instance()->RequestUpdate(
        NetworkManager::Instance()->GetDefaultNode(NetworkManager::kAPI_TYPE_USER_REVIEW),
        [&](NetworkManager::Json* answer, bool isError, NetworkManager::Callback end) {
            calledBack = true;
            if (SLayer* screen = title.get())
                screen->Hide();
            NetworkManager::Instance()->ResUpdateUserData(answer, isError, end);
        },
        nullptr);
    // The request was just recorded, so it is the last call in the list. The index stays valid
    // because calls are only added behind it.
    const std::size_t request = m_Functions.m_Calls.size() - 1;
    m_Game->step();
    ASSERT_TRUE(OverlayUp());

    m_Boot->ReStart();
    // Two separate counts have to drop to zero: the one of the network manager and the one of the
    // environment that drives the overlay. A leftover in the second would keep the overlay up for
    // the next player.
    EXPECT_EQ(NetworkManager::Instance()->RequestsInFlight(), 0);
    EXPECT_EQ(m_Installed.m_Environment->RunningRequests(), 0) << "the overlay's count is given back";
    // Layers are destroyed at the end of a frame, so the title needs this step before its weak
    // handle reads null.
    m_Game->step();
    EXPECT_EQ(title.get(), nullptr) << "the title is gone";
    EXPECT_TRUE(m_Functions.cancelled(request)) << "the call is cancelled";
    EXPECT_TRUE(m_Functions.cancelled(beat)) << "so is the heartbeat's";

    // Both answers are delivered although their calls are cancelled, as a slow server might do.
    // The three frames after them give a late callback the chance to show itself.
    m_Functions.answer(request, R"({"NAME": "Other"})");
    m_Functions.answer(beat, "ok");
    m_Game->step(3);
    EXPECT_FALSE(calledBack);
    // SignIn had set a record before the restart, so this also shows that the restart dropped it.
    EXPECT_FALSE(DataManager::Instance().HasUserData()) << "neither answer reaches the next player's record";
    EXPECT_FALSE(OverlayUp());

    // The next request after the restart shows the overlay and hides it again.
    SignIn();
    bool answered = false;
    NetworkManager::Instance()->ReqReview([&] { answered = true; });
    m_Game->step();
    EXPECT_TRUE(OverlayUp());
    // The newest call is taken to be the review request, so nothing else may send during the
    // single step before. Its answer carries REVIEW 5, which the last check reads back from the
    // record.
    m_Functions.answer(m_Functions.m_Calls.size() - 1, R"({"REVIEW": 5})");
    m_Game->step(2);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(DataManager::Instance().GetUserData()->REVIEW, 5);
}

}  // namespace
