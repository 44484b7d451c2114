// The local day of attendance: the offset the server learns from the device's clock, pinned for a week, and
// the day boundary at local midnight. A mission whose table duration is not positive never starts.
#include <gtest/gtest.h>

#include "tests/backend/support/test_world.h"

namespace backend::testing {

namespace {

constexpr int64_t kHOUR = 3600LL * 1000;
constexpr int64_t kDAY = 24 * kHOUR;
constexpr int64_t kWEEK_AND_A_DAY = 8 * kDAY;

// Moves the server clock to `seconds` before the next local midnight of `offset`.
void toBeforeLocalMidnight(TestWorld& world, int64_t offset, int64_t seconds) {
    const int64_t local = world.now() + offset;
    const int64_t midnight = (local / kDAY + 1) * kDAY - offset;
    world.advance(midnight - seconds * 1000 - world.now());
}

// A player whose device runs `offset` ahead of UTC, learned by the server after the first week's pin.
Player playerIn(TestWorld& world, int64_t offset) {
    Player p(world);
    p.m_LocalOffset = offset;
    world.advance(kWEEK_AND_A_DAY);
    p.signIn();
    return p;
}

bool claimed(Player& p, int row) {
    return p.call("user", 12, {{"INDEX", row}, {"AD", 0}}).contains("OBTAIN_ITEM");
}

}  // namespace

TEST(LocalDay, AttendanceDayTurnsAtLocalMidnightInEachZone) {
    for (int64_t offset : {9 * kHOUR, -5 * kHOUR, 5 * kHOUR + 45 * 60'000}) {
        SCOPED_TRACE(offset / 60'000);
        TestWorld world;
        Player p = playerIn(world, offset);
        EXPECT_EQ(p.signIn()["SERVER"]["TZ_OFFSET"], offset)
            << "the answer tells the client the pinned offset";
        toBeforeLocalMidnight(world, offset, 2);
        EXPECT_TRUE(claimed(p, 1)) << "23:59:58";
        world.advance(1000);
        EXPECT_FALSE(claimed(p, 2)) << "23:59:59 is the same local day";
        world.advance(1000);
        EXPECT_TRUE(claimed(p, 2)) << "00:00:00 is the next";
        EXPECT_EQ(p.m_Record["ATTENDANCE"]["COUNT"], 2);
    }
}

TEST(LocalDay, ADeviceZoneChangeInsideThePinnedWeekGivesNoExtraDay) {
    TestWorld world;
    Player p = playerIn(world, 9 * kHOUR);
    toBeforeLocalMidnight(world, 9 * kHOUR, 12 * 3600);  // local noon
    ASSERT_TRUE(claimed(p, 1));
    const int64_t gems = p.qty(200);
    // The device jumps to the other side of the date line: its own calendar shows another day.
    p.m_LocalOffset = -12 * kHOUR;
    world.advance(kHOUR);
    Value answer = p.signIn();
    EXPECT_EQ(answer["SERVER"]["TZ_OFFSET"], 9 * kHOUR) << "pinned";
    const std::string before = world.snapshot(p.m_Uid);
    EXPECT_FALSE(claimed(p, 2));
    EXPECT_EQ(p.qty(200), gems);
    EXPECT_EQ(p.m_Record["ATTENDANCE"]["COUNT"], 1);
    EXPECT_EQ(world.snapshot(p.m_Uid), before) << "the refused claim changes nothing";

    // After the pin the new zone counts, from the next call on.
    world.advance(kWEEK_AND_A_DAY);
    EXPECT_EQ(p.signIn()["SERVER"]["TZ_OFFSET"], -12 * kHOUR);
}

TEST(MissionDuration, ANonPositiveDurationStartsNothingAndGrantsNothing) {
    for (int seconds : {0, -600}) {
        SCOPED_TRACE(seconds);
        TestWorld world("", Value::object(), [seconds](Tables& tables) {
            for (auto& [key, value] : tables.m_Values)
                if (key == 30005)
                    value = seconds;
        });
        Player p(world);
        const std::string before = world.snapshot(p.m_Uid);
        EXPECT_EQ(p.call("mission", 1)["ERROR"]["CODE"], 2003);
        EXPECT_EQ(p.call("mission", 4)["ERROR"]["CODE"], 2003);
        EXPECT_EQ(world.snapshot(p.m_Uid), before);
    }
}

}  // namespace backend::testing
