// The server clock and the activity heartbeat.
#include "game/server/active_user_tracker.h"
#include "tests/game/server/protocol_fixture.h"

// The tick counts seconds since the last server time: 1,000,000 + 90.5 * 1000 = 1,090,500 ms.
// Local time adds the offset in minutes times 60,000, which is negative here.
TEST_F(ProtocolTest, ClockRunsOnFromTheLastServerTime) {
    SetStatus(1'000'000);
    m_Environment->m_Tick = 90.5;
    EXPECT_EQ(m_Network->GetCurrentTime(), 1'090'500);
    m_Environment->m_OffsetMinutes = -300;
    EXPECT_EQ(m_Network->GetLocalCurrentTime(), 1'090'500 - 300 * 60'000);
}

TEST_F(ProtocolTest, ClockRebasesOnServerAnswersOnly) {
    SetStatus(1'000'000);
    SignIn("{}");
    m_Environment->m_Tick = 10.0;
    m_Network->ReqReview(nullptr);
    AnswerLast(R"({"REVIEW": 1})");
    EXPECT_EQ(m_Network->GetCurrentTime(), 1'010'000) << "no SERVER part: the clock runs on";
    m_Network->ReqReview(nullptr);
    AnswerLast(R"({"REVIEW": 1, "SERVER": {"DT": 5000000}})");
    // The tick must restart together with the new base, or the ten seconds already counted would
    // be added again and give 5,010,000.
    EXPECT_EQ(m_Environment->m_Tick, 0.0);
    EXPECT_EQ(m_Network->GetCurrentTime(), 5'000'000);
}

// Status time 0 and ACTIVE_DT 0 make the clock equal to the tick, so a tick of 60.0 is exactly
// 60,000 ms of inactivity.
class HeartbeatTest : public ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        m_Tracker = m_Network->gameObject().addComponent<ActiveUserTracker>();
        SetStatus(0);
        SignIn(R"({"ACTIVE_DT": 0})");
    }
    std::size_t Heartbeats() const {
        std::size_t count = 0;
        for (const auto& call : m_Functions.m_Calls)
            count += call.m_Name == "onUpdateActiveDT";
        return count;
    }
    ActiveUserTracker* m_Tracker = nullptr;
};

TEST_F(HeartbeatTest, FiresAtAMinuteAndNeverTwiceAtOnce) {
    m_Environment->m_Tick = 59.999;
    m_Tracker->CheckActiveTime();
    EXPECT_EQ(Heartbeats(), 0u);
    m_Environment->m_Tick = 60.0;
    m_Tracker->CheckActiveTime();
    ASSERT_EQ(Heartbeats(), 1u);
    // The heartbeat sends a string map in place of the JSON envelope, with the clock time in
    // milliseconds under PACKET.
    EXPECT_EQ(m_Functions.m_Calls[0].m_Map, (sdk::StringMap{{"UUID", "u1"}, {"PACKET", "60000"}}));
    EXPECT_EQ(m_Environment->m_ProgressShown, 0) << "the heartbeat shows no overlay";
    m_Environment->m_Tick = 75.0;
    m_Tracker->CheckActiveTime();
    EXPECT_EQ(Heartbeats(), 1u) << "one in flight";
    m_Functions.answer(0, R"({"RESULT": 1})");
    m_Game.step(2);
    EXPECT_FALSE(m_Tracker->IsNetworkConnect());
    // Success stores the time that was sent, 60,000, so at 75,000 just 15 seconds count.
    EXPECT_EQ(Data().GetUserData()->ACTIVE_DT, 60'000);
    m_Tracker->CheckActiveTime();
    EXPECT_EQ(Heartbeats(), 1u) << "15 s after the last activity";
}

TEST_F(HeartbeatTest, FailureKeepsTheTimeAndTriesAgain) {
    m_Environment->m_Tick = 61.0;
    m_Tracker->CheckActiveTime();
    m_Functions.fail(0, {"down"});
    m_Game.step(2);
    // ACTIVE_DT stays 0 after the failure, so 61 seconds are still due and the next check sends
    // again without waiting.
    EXPECT_EQ(Data().GetUserData()->ACTIVE_DT, 0);
    m_Tracker->CheckActiveTime();
    EXPECT_EQ(Heartbeats(), 2u);
}

TEST_F(HeartbeatTest, ChecksOncePerSecondOnItsOwn) {
    m_Environment->m_Tick = 120.0;
    // At 60 frames a second, 30 frames are half a second and too early for the check; 40 more pass
    // the full second.
    m_Game.step(30);
    EXPECT_EQ(Heartbeats(), 0u);
    m_Game.step(40);
    EXPECT_EQ(Heartbeats(), 1u);
}

TEST_F(HeartbeatTest, NothingWithoutARecordOrStatus) {
    // SetUp has already set a status and a record, so removing the record alone must stop the
    // heartbeat, even with two minutes gone.
    Data().ClearUserData();
    m_Environment->m_Tick = 120.0;
    m_Tracker->CheckActiveTime();
    EXPECT_EQ(Heartbeats(), 0u);
}
