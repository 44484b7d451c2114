#include "sdk/offerwall/simulated_offerwall.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using sdk::OfferwallEvent;
using sdk::OfferwallEventType;
using sdk::SimulatedOfferwall;

class OfferwallTest : public ::testing::Test {
protected:
    OfferwallTest() : m_Wall(SimulatedOfferwall::Settings{true, 2, 5, 120, "coins", false}) {
        m_Wall.setListener([this](const OfferwallEvent& event) { m_Events.push_back(event.m_Type); });
        m_Wall.connect();
        m_Wall.createPlacement("wall");
        frames(3);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Wall.update();
        }
    }
    SimulatedOfferwall m_Wall;
    std::vector<OfferwallEventType> m_Events;
};

TEST_F(OfferwallTest, VisitEarnsAndTheBalanceCanBeSpent) {
    ASSERT_TRUE(m_Wall.isConnected());
    m_Wall.requestContent("wall");
    frames(3);
    ASSERT_TRUE(m_Wall.isContentReady("wall"));
    m_Wall.showContent("wall");
    frames(7);
    EXPECT_EQ(m_Events, (std::vector<OfferwallEventType>{
                            OfferwallEventType::RequestSucceeded, OfferwallEventType::ContentReady,
                            OfferwallEventType::ContentShown, OfferwallEventType::ContentDismissed}));
    std::optional<sdk::OfferwallBalance> balance;
    m_Wall.getBalance([&](const sdk::OfferwallBalance& b) { balance = b; });
    frames(3);
    ASSERT_TRUE(balance && balance->m_Ok);
    EXPECT_EQ(balance->m_Currency, "coins");
    EXPECT_EQ(balance->m_Balance, 120);

    std::vector<sdk::OfferwallSpend> spends;
    for (long long amount : {200LL, 120LL, 1LL}) {
        m_Wall.spend(amount, [&](const sdk::OfferwallSpend& s) { spends.push_back(s); });
    }
    frames(3);
    ASSERT_EQ(spends.size(), 3u);
    EXPECT_FALSE(spends[0].m_Ok);  // more than there is
    EXPECT_TRUE(spends[1].m_Ok);
    EXPECT_EQ(spends[1].m_Balance, 0);
    EXPECT_FALSE(spends[2].m_Ok);
}

TEST_F(OfferwallTest, FailedRequestsAndBalanceFailuresAreReported) {
    m_Wall.failNextRequest();
    m_Wall.requestContent("wall");
    m_Wall.requestContent("unknown");
    frames(3);
    EXPECT_EQ(m_Events, (std::vector<OfferwallEventType>{OfferwallEventType::RequestFailed,
                                                         OfferwallEventType::RequestFailed}));
    EXPECT_FALSE(m_Wall.isContentReady("wall"));

    SimulatedOfferwall::Settings failing;
    SimulatedOfferwall::applySettings(failing, R"({"balanceFails":true,"frames":0})");
    SimulatedOfferwall wall(failing);
    wall.connect();
    wall.update();
    std::optional<sdk::OfferwallBalance> balance;
    wall.getBalance([&](const sdk::OfferwallBalance& b) { balance = b; });
    wall.update();
    ASSERT_TRUE(balance.has_value());
    EXPECT_FALSE(balance->m_Ok);
}

}  // namespace
