// The missions panel's rules, and the panel on the screen stack: its timer follows the server clock across a
// focus loss, not the frames that ran.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/screens/mission/mission_rules.h"
#include "game/screens/mission/mission_screens.h"
#include "game/screens/mission/ui_mission.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

using kSTATE = MissionRules::kSTATE;

// An end of 0 means the mission has not been started, which the rules report as Prepare.
UserMissionData Mission(std::int64_t eddt, std::int64_t adEddt = 0) {
    UserMissionData m;
    m.INDEX = 1;
    m.EDDT = eddt;
    m.AD_EDDT = adEddt;
    return m;
}

TEST(MissionRules, StateAtTheEndOfTheMission) {
    // Times are in milliseconds and the remainder is cut to whole seconds toward zero. At 10,999
    // the mission is 999 ms over, which still gives 0 and InProgress; at 11,000 it gives -1 and
    // Finish. A mission therefore finishes one full second after its end.
    struct Case {
        std::int64_t eddt;
        std::int64_t now;
        kSTATE state;
        std::int64_t remain;
    } cases[] = {{0, 5000, kSTATE::Prepare, 0},
                 {10'500, 10'000, kSTATE::InProgress, 0},  // half a second left: still running
                 {10'000, 10'000, kSTATE::InProgress, 0},
                 {10'000, 10'999, kSTATE::InProgress, 0},  // truncated toward zero
                 {10'000, 11'000, kSTATE::Finish, -1},
                 {3'610'000, 10'000, kSTATE::InProgress, 3600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eddt - c.now);
        EXPECT_EQ(MissionRules::StateOf(Mission(c.eddt), c.now), c.state);
        // Without an end there is no remainder to compare, so only the state is checked for that
        // row.
        if (c.eddt != 0) {
            EXPECT_EQ(MissionRules::RemainMissionSeconds(Mission(c.eddt), c.now), c.remain);
        }
    }
}

TEST(MissionRules, TimerTextsAndGauge) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Fractions are cut, so 61.9 reads 01:01,
    // and negative values read as zero.
    EXPECT_EQ(MissionRules::ClockText(3725), "01:02:05");
    EXPECT_EQ(MissionRules::ClockText(-4), "00:00:00");
    EXPECT_EQ(MissionRules::MinuteText(61.9), "01:01");
    EXPECT_EQ(MissionRules::MinuteText(-0.5), "00:00");
    // The gauge shows the part that has passed: with 75 of 300 seconds left it is 225 / 300 =
    // 0.75. With 400 left the result would be negative and is held at 0.
    EXPECT_FLOAT_EQ(MissionRules::Gauge(75, 300), 0.75f);
    EXPECT_FLOAT_EQ(MissionRules::Gauge(400, 300), 0.0f) << "a clock behind the start keeps the gauge empty";
    for (int duration : {0, -60})
        EXPECT_FLOAT_EQ(MissionRules::Gauge(10, duration), 1.0f) << "no division by a bad duration";
}

struct MissionScreenTest : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        MissionScreens::Install();
        SetPlayer({});
    }
    // Writes the mission into the user data before the push, so the panel finds it on opening.
    // Both ends are absolute server times, hence the tests build them from Now().
    UIMission* OpenPanel(std::int64_t eddt, std::int64_t adEddt = 0) {
        *DataManager::Instance().GetUserMissionData() = Mission(eddt, adEddt);
        gm().Push<UIMission>(Constants::kPATH_UI_MISSION);
        game->step(1);
        return gm().GetObject<UIMission>();
    }
    std::int64_t Now() { return network->GetCurrentTime(); }
    static std::string Shown(const UIMission* panel) { return panel->m_LabelOfRemainTime->text(); }
};

TEST_F(MissionScreenTest, TheTimerFollowsTheServerClockAcrossAFocusLoss) {
    UIMission* panel = OpenPanel(Now() + 100'000);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_State, kSTATE::InProgress);
    EXPECT_EQ(Shown(panel), "00:01:40");

    game->loseFocus();
    // The tick is in seconds while mission times are in milliseconds: 100 seconds less 90 leaves
    // the 10 expected below.
    environment->m_Tick += 90.0;  // the server clock ran on while the game was away; no frame did
    game->regainFocus();
    EXPECT_EQ(Shown(panel), "00:00:10") << "re-read from the server clock, not counted down by frames";
    EXPECT_FLOAT_EQ(panel->m_Gauge->fillAmount(), MissionRules::Gauge(10, panel->m_MissionTime));

    game->loseFocus();
    // Now 110 seconds have passed since the panel opened, 10 beyond the end. No frame is stepped,
    // so the change must come from regaining focus.
    environment->m_Tick += 20.0;
    game->regainFocus();
    EXPECT_EQ(panel->m_State, kSTATE::Finish) << "back after the end: finished at once";
    EXPECT_TRUE(panel->m_RootOfConfirm->activeSelf());
    EXPECT_FALSE(panel->m_RootOfReduction->activeSelf());
}

TEST_F(MissionScreenTest, FramesWithoutServerTimeDoNotShortenTheMission) {
    UIMission* panel = OpenPanel(Now() + 100'000);
    ASSERT_NE(panel, nullptr);
    game->step(600);  // ten seconds of frames while the server clock stands still
    EXPECT_EQ(Shown(panel), "00:01:40");
    environment->m_Tick += 30.0;
    // At sixty frames a second this is just over one second, enough for the running panel to read
    // the clock again: 100 - 30 = 70 seconds, shown as 00:01:10.
    game->step(61);
    EXPECT_EQ(Shown(panel), "00:01:10");
}

TEST_F(MissionScreenTest, AStartThatFailsLeavesThePanelReadyToTryAgain) {
    UIMission* panel = OpenPanel(0);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->m_State, kSTATE::Prepare);
    panel->OnTouchConfirm();
    ASSERT_EQ(functions.m_Calls.back().m_Name, "mission");
    EXPECT_EQ(LastRequest()["API_TYPE"], 1);
    Fail();
    EXPECT_EQ(panel->m_State, kSTATE::Prepare);
    // The failed start must not block the button: this touch has to send a new request, which is
    // the one Answer resolves.
    panel->OnTouchConfirm();
    Answer(R"({"MISSION": {"INDEX": 1, "EDDT": )" + std::to_string(Now() + 300'000) +
           R"(, "AD_EDDT": 0, "COUNT": 0}})");
    EXPECT_EQ(panel->m_State, kSTATE::InProgress);
    EXPECT_TRUE(panel->m_RootOfReduction->activeSelf());
}

}  // namespace
