// The attendance rules (which row, when it is due in the local day the server counts) and the popup's
// claim on the screen stack against a scripted server.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/ui/label.h"
#include "game/screens/attendance/attendance_rules.h"
#include "game/screens/attendance/attendance_screens.h"
#include "game/screens/attendance/ui_attendance.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

// Builds a table row whose one reward is `qty` of item 200. Tests tell rows apart by index, the
// number ChooseRow decides on.
AttendanceData Row(int index, int qty) {
    AttendanceData row;
    row.INDEX = index;
    row.CHARACTER_CODE = 2;
    row.REWARD = {{200, qty, 0}};
    return row;
}

TEST(AttendanceRules, TheFirstVisitIsRowOneAndLaterVisitsNever) {
    const std::vector<AttendanceData> rows = {Row(1, 20), Row(2, 5), Row(3, 1)};
    // The fixed seed makes the draws repeatable. Fifty rounds are run because the row for a later
    // visit is drawn at random, so a single draw could miss row 1 by luck.
    engine::Random random(7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(AttendanceRules::ChooseRow(rows, 0, random)->INDEX, 1);
        EXPECT_NE(AttendanceRules::ChooseRow(rows, 3, random)->INDEX, 1);
    }
    // One earlier visit rules out row 1, which leaves nothing to draw from. The result is then
    // empty, as it is for an empty table, so callers must test it before reading a row.
    EXPECT_FALSE(AttendanceRules::ChooseRow({Row(1, 20)}, 1, random)) << "a table with only the first row";
    EXPECT_FALSE(AttendanceRules::ChooseRow({}, 0, random));
}

struct AttendanceScreenTest : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        AttendanceScreens::Install();
    }
    // The server clock is `now`; the last attendance was at `last` (0 = never).
    void At(std::int64_t now, std::int64_t last) {
        DataManager::Instance().SetServerDT(now);
        // The tick goes back to 0 with each new server time, so one test can move the clock
        // several times from the same start.
        environment->m_Tick = 0;
        PlayerFacts facts;
        facts.attendanceDT = last;
        SetPlayer(facts);
    }
};

constexpr std::int64_t kDAY = 86'400'000;
constexpr std::int64_t kMIDNIGHT_UTC = 1'735'689'600'000;  // 2025-01-01 00:00 UTC

TEST_F(AttendanceScreenTest, DueFromLocalMidnightInEachZone) {
    // The zones are +09:00, -05:00 and +05:45: one on either side of UTC, and one that is not a
    // whole number of hours.
    for (int offset : {540, -300, 345}) {
        SCOPED_TRACE(offset);
        environment->m_OffsetMinutes = offset;
        // Local midnight in UTC milliseconds. For 540 the shift is 32,400,000 ms, so the local day
        // starts at 15:00 UTC the day before; for -300 it starts at 05:00 UTC.
        const std::int64_t localMidnight = kMIDNIGHT_UTC - std::int64_t{offset} * 60'000;
        At(localMidnight - 1, localMidnight - 1000);
        EXPECT_FALSE(DataManager::Instance().IsValidAttendance()) << "23:59:59.999, claimed at 23:59:59";
        At(localMidnight, localMidnight - 1000);
        EXPECT_TRUE(DataManager::Instance().IsValidAttendance()) << "00:00 the next local day";
        // A claim made exactly at midnight belongs to the new day, so 86,399,999 ms later it still
        // blocks another one.
        At(localMidnight + kDAY - 1, localMidnight);
        EXPECT_FALSE(DataManager::Instance().IsValidAttendance()) << "the whole local day after a claim";
    }
}

TEST_F(AttendanceScreenTest, ADeviceZoneChangeCountsInTheServersPinnedDay) {
    const std::int64_t claimed = kMIDNIGHT_UTC + 3 * 3'600'000;  // noon at +09:00
    At(claimed + 3'600'000, claimed);
    auto server = engine::json::parse(R"({"DT": )" + std::to_string(claimed + 3'600'000) +
                                      R"(, "TZ_OFFSET": 32400000})");
    // TZ_OFFSET is in milliseconds, here nine hours, while the device's offset is in minutes.
    DataManager::Instance().ParseToServerData(&*server);
    // It is now 04:00 UTC: 13:00 on 1 January in the server's zone, but 16:00 on 31 December on
    // the device.
    environment->m_OffsetMinutes = -720;  // the device's calendar shows the day before
    EXPECT_FALSE(DataManager::Instance().IsValidAttendance()) << "the server's day has not turned";
}

TEST_F(AttendanceScreenTest, AFailedClaimLeavesThePopupToTryAgainAndGrantsNothing) {
    At(kMIDNIGHT_UTC, 0);
    gm().Push<UIAttendance>(Constants::kPATH_UI_ATTENDANCE);
    game->step(1);
    UIAttendance* popup = gm().GetObject<UIAttendance>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->m_Data);
    // The row is drawn at random, so the later checks use what the popup holds and not fixed
    // numbers.
    const int row = popup->m_Data->INDEX;
    EXPECT_NE(row, 1) << "the player has attended before";
    const int qty = popup->m_Data->REWARD.front().QTY;
    EXPECT_EQ(popup->m_LabelOfReward->text(), std::to_string(qty));
    EXPECT_NE(popup->m_LabelOfAd->text().find(std::to_string(2 * qty)), std::string::npos);
    const int gems = DataManager::Instance().GetItemQty(200);

    popup->OnTouchConfirm();
    ASSERT_EQ(functions.m_Calls.size(), 1u);
    EXPECT_EQ(LastRequest()["INDEX"], row);
    EXPECT_EQ(LastRequest()["AD"], 0);
    // After the failed call the popup must survive and the balance must equal the one read before
    // the touch.
    Fail();
    ASSERT_TRUE(gm().HasKey<UIAttendance>()) << "the popup stays";
    EXPECT_EQ(DataManager::Instance().GetItemQty(200), gems);

    // A failed call must not leave the button blocked: this touch has to send a second request.
    popup->OnTouchConfirm();
    ASSERT_EQ(functions.m_Calls.size(), 2u) << "the button works again";
    Answer(R"({"OBTAIN_ITEM": {"200": {"ITEM_CODE": 200, "QTY": 20}},
               "ITEM": {"200": {"ITEM_CODE": 200, "QTY": 20}},
               "ATTENDANCE": {"INDEX": 2, "COUNT": 2, "DT": 1735689600000}})");
    EXPECT_FALSE(gm().HasKey<UIAttendance>());
    // The 20 comes from the server's answer, not from the quantity the popup showed.
    EXPECT_EQ(DataManager::Instance().GetItemQty(200), 20);
}

}  // namespace
