// The offerwall wrapper over the simulated service: what is collected when the player closes the wall, and
// what never is.
#include <gtest/gtest.h>

#include <optional>

#include "engine/testing/headless_game.h"
#include "game/shop/offerwall_manager.h"
#include "game/shop/offerwall_sdk_manager.h"
#include "sdk/offerwall/simulated_offerwall.h"

namespace {

// A wall on screen whose offers the test completes and which it closes.
class TestWall : public sdk::OfferwallWall {
public:
    // Keeps the two callbacks and does not run them, so the test decides when an offer is
    // completed and when the wall closes. A set m_Closed also tells the test that the wall has
    // been shown.
    void show(const std::vector<sdk::OfferwallOffer>& offers, const std::string&,
              std::function<void(int)> completed, std::function<void()> closed) override {
        m_Offers = offers;
        m_Completed = std::move(completed);
        m_Closed = std::move(closed);
    }
    std::vector<sdk::OfferwallOffer> m_Offers;
    std::function<void(int)> m_Completed;
    std::function<void()> m_Closed;
};

// Connects the wall, the simulated service and the manager in that order: the service must be set
// before the manager is initialised. The service then needs some updates before it is ready.
class OfferwallTest : public ::testing::Test {
protected:
    OfferwallTest() : m_Service(sdk::SimulatedOfferwall::Settings{true, 1, 2, 0, "gems", false}) {
        m_Service.setWall(&m_Wall);
        OfferwallSdkManager::SetService(&m_Service);
        m_Manager = OfferwallSdkManager::Instance();
        m_Manager->initialization();
        Frames(3);
    }
    // Runs before the members are destroyed, so the managers are disposed while the service they
    // point to still exists.
    ~OfferwallTest() override {
        if (OfferwallSdkManager::HasInstance())
            OfferwallSdkManager::Instance()->DisposeObject();
        if (OfferwallManager::HasInstance())
            OfferwallManager::Instance()->DisposeObject();
        OfferwallSdkManager::SetService(nullptr);
    }
    // The service makes progress only in update, and these frames step it alone, not m_Game.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            m_Service.update();
    }
    // Opens the wall, completes the offers given, closes it; the rewards reported go to m_Rewards.
    void Visit(std::initializer_list<int> offers) {
        m_Manager->ShowOfferwall([this](int reward) { m_Rewards.push_back(reward); });
        Frames(5);
        // Returns from this helper only; the calling test goes on with its own checks.
        ASSERT_TRUE(m_Wall.m_Closed) << "the wall shows";
        for (int offer : offers)
            m_Wall.m_Completed(offer);
        // Moved out and cleared before the call, so that the next visit cannot mistake an old
        // callback for a wall that has just opened.
        auto closed = std::move(m_Wall.m_Closed);
        m_Wall.m_Closed = nullptr;
        closed();
        // Reading the balance, spending it and reporting the reward take further updates after the
        // wall has closed.
        Frames(6);
    }

    engine::HeadlessGame m_Game;
    TestWall m_Wall;
    sdk::SimulatedOfferwall m_Service;
    OfferwallSdkManager* m_Manager = nullptr;
    std::vector<int> m_Rewards;
};

TEST_F(OfferwallTest, ClosingTheWallCollectsTheBalanceOnceAndSpendsIt) {
    Visit({0, 1, 1});  // the second press of one offer pays nothing
    // One reward for the sum of both offers, not one per offer.
    EXPECT_EQ(m_Rewards,
              std::vector<int>{static_cast<int>(m_Wall.m_Offers[0].m_Amount + m_Wall.m_Offers[1].m_Amount)});
    EXPECT_EQ(m_Service.balance(), 0) << "spent on the service's side";
    Visit({});
    EXPECT_EQ(m_Rewards.size(), 1u) << "a zero balance calls nothing back";
}

TEST_F(OfferwallTest, ImpossibleOrUnreadableBalancesGrantNothing) {
    struct Case {
        const char* m_Name;
        std::optional<long long> m_Reported;
    };
    // The reward callback takes an int, and 5'000'000'000 is above the 2'147'483'647 that a 32-bit
    // int can hold.
    for (const Case& c : {Case{"negative", -50}, Case{"absurd", 5'000'000'000LL}}) {
        SCOPED_TRACE(c.m_Name);
        m_Service.earn(30);
        // Replaces only what the service tells the manager; the 30 earned stay in the account.
        // Passing nullopt later lets the true balance through again.
        m_Service.reportBalance(c.m_Reported);
        Visit({});
        EXPECT_TRUE(m_Rewards.empty());
        EXPECT_EQ(m_Service.balance(), 30) << "nothing spent";
        m_Service.reportBalance(std::nullopt);
        Visit({});
        EXPECT_EQ(m_Rewards, std::vector<int>{30}) << "the real balance is collected later";
        // The 30 have been spent by now, so the second case starts from an empty account and an
        // empty list.
        m_Rewards.clear();
    }
}

TEST_F(OfferwallTest, KindsAnswerAsTheirProviderDoes) {
    OfferwallManager* manager = OfferwallManager::Instance();
    std::vector<int> answers;
    manager->ShowOfferwall(2, [&](int reward) { answers.push_back(reward); });
    manager->ShowOfferwall(3, [&](int reward) { answers.push_back(reward); });
    EXPECT_EQ(answers, std::vector<int>{0}) << "kind 2 never answers, an undefined kind answers 0 at once";
}

TEST_F(OfferwallTest, TheListFollowsTheLanguage) {
    // Each entry is a kind followed by its flag for true and its flag for false in
    // GetOfferwallList. Kind 4 has both and appears in both lists, and the order of the entries is
    // kept.
    OfferwallSetting setting;
    setting.m_ListOfOfferwallSettingData = {{1, true, false}, {2, false, true}, {4, true, true}};
    EXPECT_EQ(OfferwallManager::GetOfferwallList(setting, true), (std::vector<int>{1, 4}));
    EXPECT_EQ(OfferwallManager::GetOfferwallList(setting, false), (std::vector<int>{2, 4}));
}

}  // namespace
