/*
 * Plays visits to a simulated offerwall frame by frame: requests, balance queries and spends are
 * answered through a listener or callback during later update() calls. The order is connect,
 * create a placement, request content, then show it. Without an attached wall a visit runs by
 * itself and earns a fixed amount. With one attached, the visit stays open until the wall reports
 * it closed, and each completed offer pays its own amount.
 */
#include "sdk/offerwall/simulated_offerwall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using sdk::OfferwallEvent;
using sdk::OfferwallEventType;
using sdk::SimulatedOfferwall;

class OfferwallTest : public ::testing::Test {
protected:
    OfferwallTest() : m_Wall(SimulatedOfferwall::Settings{true, 2, 5, 120, "coins", false}) {
        // Set before connect() so that no event is missed. The expected lists below start with
        // request events, so connecting and creating the placement report nothing here.
        m_Wall.setListener([this](const OfferwallEvent& event) { m_Events.push_back(event.m_Type); });
        m_Wall.connect();
        m_Wall.createPlacement("wall");
        // The answers to connecting need updates too; the tests rely on being connected from the
        // start.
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
    // Enough updates for the visit to open, earn and close by itself, as no wall is attached.
    frames(7);
    EXPECT_EQ(m_Events, (std::vector<OfferwallEventType>{
                            OfferwallEventType::RequestSucceeded, OfferwallEventType::ContentReady,
                            OfferwallEventType::ContentShown, OfferwallEventType::ContentDismissed}));
    std::optional<sdk::OfferwallBalance> balance;
    m_Wall.getBalance([&](const sdk::OfferwallBalance& b) { balance = b; });
    frames(3);
    ASSERT_TRUE(balance && balance->m_Ok);
    EXPECT_EQ(balance->m_Currency, "coins");
    // One visit earned the 120 given in the fixture's settings.
    EXPECT_EQ(balance->m_Balance, 120);

    std::vector<sdk::OfferwallSpend> spends;
    // All three are asked before any update, yet each is judged against what the previous one
    // left: 200 exceeds 120 and is refused, 120 leaves 0, and then 1 is refused. Checked against
    // the starting balance, the last would have passed.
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
    // The two requests fail for different reasons: the first because of this call, the second
    // because no placement "unknown" was created. Each gives its own event.
    m_Wall.failNextRequest();
    m_Wall.requestContent("wall");
    m_Wall.requestContent("unknown");
    frames(3);
    EXPECT_EQ(m_Events, (std::vector<OfferwallEventType>{OfferwallEventType::RequestFailed,
                                                         OfferwallEventType::RequestFailed}));
    EXPECT_FALSE(m_Wall.isContentReady("wall"));

    SimulatedOfferwall::Settings failing;
    // With 0 frames a single update() is enough for connecting and again for the balance answer.
    SimulatedOfferwall::applySettings(failing, R"({"balanceFails":true,"frames":0})");
    SimulatedOfferwall wall(failing);
    wall.connect();
    wall.update();
    std::optional<sdk::OfferwallBalance> balance;
    wall.getBalance([&](const sdk::OfferwallBalance& b) { balance = b; });
    wall.update();
    // Tells a failed answer from no answer at all; the callback must run in both cases.
    ASSERT_TRUE(balance.has_value());
    EXPECT_FALSE(balance->m_Ok);
}

}  // namespace

namespace {

TEST(OfferwallSettingsTest, WrongTypesKeepTheDefaultsAndBadOffersAreLeftOut) {
    sdk::SimulatedOfferwall::Settings settings;
    // Covers two kinds of bad input. A value of the wrong type, such as "ten" or 7, leaves the
    // default, while -5 is a number and is raised to 0. Of the English offers only "Survey" has a
    // name, an amount that isn't negative and the right shape. "Korean" isn't a list and gets no
    // entry.
    sdk::SimulatedOfferwall::applySettings(
        settings, R"({"frames": "ten", "earnPerVisit": -5, "available": 1, "currency": 7,
                      "offers": {"English": [{"name": "Survey", "amount": 30}, {"name": "", "amount": 5},
                                             {"name": "Free money", "amount": -100}, "junk"],
                                 "Korean": "not a list"}})");
    // Compared with a fresh object so that the test holds when the defaults change.
    const sdk::SimulatedOfferwall::Settings defaults;
    EXPECT_EQ(settings.m_Frames, defaults.m_Frames);
    EXPECT_EQ(settings.m_EarnPerVisit, 0);
    EXPECT_EQ(settings.m_Available, defaults.m_Available);
    EXPECT_EQ(settings.m_Currency, defaults.m_Currency);
    ASSERT_EQ(settings.m_OffersByLanguage.size(), 1u);
    ASSERT_EQ(settings.m_OffersByLanguage[0].second.size(), 1u);
    EXPECT_EQ(settings.m_OffersByLanguage[0].second[0].m_Name, "Survey");

    sdk::SimulatedOfferwall wall(settings);
    wall.setLanguage("Korean");
    EXPECT_EQ(wall.offers().size(), 1u) << "a language without its own list gets the first";
}

// The wall on screen: each offer pays once per visit; the close ends the visit.
class ScriptedWall : public sdk::OfferwallWall {
public:
    // Keeps the callbacks instead of calling them, so the test can act as the player at moments of
    // its choosing.
    void show(const std::vector<sdk::OfferwallOffer>& offers, const std::string&,
              std::function<void(int)> completed, std::function<void()> closed) override {
        m_Count = offers.size();
        m_Completed = std::move(completed);
        m_Closed = std::move(closed);
    }
    std::size_t m_Count = 0;
    std::function<void(int)> m_Completed;
    std::function<void()> m_Closed;
};

TEST_F(OfferwallTest, AnAttachedWallPaysEachCompletedOfferOncePerVisit) {
    ScriptedWall screen;
    m_Wall.setWall(&screen);
    m_Wall.requestContent("wall");
    frames(3);
    m_Wall.showContent("wall");
    // More than the 7 updates in which a visit without a wall ends by itself, so time alone
    // doesn't close this one.
    frames(10);
    ASSERT_EQ(screen.m_Count, 3u);
    EXPECT_TRUE(m_Wall.isShowing()) << "open until the player closes it";
    const auto offers = m_Wall.offers();
    // Only the first of these pays: the second repeats offer 0 in the same visit, and 7 lies
    // outside the three offers.
    screen.m_Completed(0);
    screen.m_Completed(0);
    screen.m_Completed(7);
    // Calls go through a copy, which stays valid even if the stored member is changed while it
    // runs.
    auto closed = screen.m_Closed;
    closed();
    screen.m_Completed(1);  // after the visit
    closed();
    frames(2);
    EXPECT_FALSE(m_Wall.isShowing());
    // Exactly one offer's amount: the repeat, the bad index, the late completion and the fixed 120
    // per visit add nothing.
    EXPECT_EQ(m_Wall.balance(), offers[0].m_Amount);
    // The close was reported twice, but the visit may be dismissed only once.
    EXPECT_EQ(std::count(m_Events.begin(), m_Events.end(), OfferwallEventType::ContentDismissed), 1);
}

}  // namespace
