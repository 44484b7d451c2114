/*
 * Checks conversions between epoch milliseconds and calendar fields, in UTC and at fixed offsets,
 * then the text form and the offset the system reports. The conversion tests pass their offsets
 * in, so the machine's own time zone plays no part in them. The fixture at the end changes TZ,
 * which belongs to the whole process, and puts it back after its test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/calendar.h"

namespace {

using engine::CalendarTime;

// Offsets are minutes east of UTC, so places to the west are negative.
constexpr int kSEOUL = 9 * 60;
constexpr int kNEW_YORK_WINTER = -5 * 60;
constexpr std::int64_t kHOUR = 3600 * 1000;

TEST(Calendar, UtcDatesOfInstants) {
    struct Case {
        std::int64_t m_Ms;
        CalendarTime m_Utc;
    };
    for (const auto& c :
         {Case{0, {1970, 1, 1, 0, 0, 0, 0, 4}}, Case{1700000000123, {2023, 11, 14, 22, 13, 20, 123, 2}},
          Case{-1, {1969, 12, 31, 23, 59, 59, 999, 3}},
          Case{951782400000, {2000, 2, 29, 0, 0, 0, 0, 2}},  // leap day
          Case{4102444800000, {2100, 1, 1, 0, 0, 0, 0, 5}}}) {
        // The -1 row needs division that rounds down: day -1 plus 86399999 ms is 23:59:59.999,
        // while rounding toward zero would leave a negative time of day.
        EXPECT_EQ(engine::utcFromEpochMs(c.m_Ms), c.m_Utc) << c.m_Ms;
        EXPECT_EQ(engine::epochMsFromUtc(c.m_Utc), c.m_Ms);
    }
}

TEST(Calendar, LocalMidnightAtPlusNineAndMinusFive) {
    // 2024-03-10 00:00 in Seoul is 2024-03-09 15:00 UTC; in New York (winter) 2024-03-10 05:00 UTC.
    struct Case {
        int m_Offset;
        std::int64_t m_Midnight;
    };
    for (const auto& c : {Case{kSEOUL, 1709996400000}, Case{kNEW_YORK_WINTER, 1710046800000}}) {
        CalendarTime before = engine::localFromEpochMs(c.m_Midnight - 1, c.m_Offset);
        CalendarTime at = engine::localFromEpochMs(c.m_Midnight, c.m_Offset);
        EXPECT_EQ(engine::formatDateTime(before), "2024-03-09 23:59:59");
        EXPECT_EQ(before.m_Millisecond, 999);
        EXPECT_EQ(engine::formatDateTime(at), "2024-03-10 00:00:00");
        EXPECT_EQ(at.m_DayOfWeek, 0);  // Sunday
        EXPECT_EQ(engine::epochMsFromLocal(at, c.m_Offset), c.m_Midnight);

        EXPECT_TRUE(engine::isDifferentLocalDay(c.m_Midnight - 1, c.m_Midnight, c.m_Offset));
        // The offset is a fixed number, so a local day lasts exactly 24 hours, here up to midnight
        // + 86399999 ms.
        EXPECT_FALSE(engine::isDifferentLocalDay(c.m_Midnight, c.m_Midnight + 24 * kHOUR - 1, c.m_Offset));
        EXPECT_TRUE(engine::isDifferentLocalDay(c.m_Midnight, c.m_Midnight + 24 * kHOUR, c.m_Offset));
    }
    // The same two instants can be one day in UTC and two in Seoul.
    std::int64_t utcNoon = 1709996400000 - 3 * kHOUR;  // 12:00 UTC
    // 12:00 and 16:00 UTC are both 9 March, but in Seoul they are 21:00 that day and 01:00 on the
    // 10th.
    EXPECT_FALSE(engine::isDifferentLocalDay(utcNoon, utcNoon + 4 * kHOUR, 0));
    EXPECT_TRUE(engine::isDifferentLocalDay(utcNoon, utcNoon + 4 * kHOUR, kSEOUL));
}

TEST(Calendar, OutOfRangeFieldsCarryOver) {
    EXPECT_EQ(engine::epochMsFromUtc({2024, 13, 1}), engine::epochMsFromUtc({2025, 1, 1}));
    EXPECT_EQ(engine::epochMsFromUtc({2024, 0, 1}), engine::epochMsFromUtc({2023, 12, 1}));
    // Day 0 is the day before the 1st, so the leap year decides that this is 29 February and not
    // the 28th.
    EXPECT_EQ(engine::epochMsFromUtc({2024, 3, 0}), engine::epochMsFromUtc({2024, 2, 29}));
    EXPECT_EQ(engine::epochMsFromUtc({2024, 1, 1, 25}), engine::epochMsFromUtc({2024, 1, 2, 1}));
}

TEST(Calendar, FormatPadsEveryField) {
    EXPECT_EQ(engine::formatDateTime({2024, 1, 2, 3, 4, 5}), "2024-01-02 03:04:05");
    EXPECT_EQ(engine::formatDateTime(engine::utcFromEpochMs(1700000000123)), "2023-11-14 22:13:20");
}

class SystemTimeZone : public testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_Had = tz != nullptr;
        // Copied, because a later setenv may invalidate the pointer that getenv returned.
        if (tz)
            m_Old = tz;
    }
    void TearDown() override {
        if (m_Had)
            setenv("TZ", m_Old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void use(const char* tz) {
        setenv("TZ", tz, 1);
        // Makes the C library read TZ again after the change.
        tzset();
    }
    // Tells an unset TZ from an empty one, which the saved text alone could not.
    bool m_Had = false;
    std::string m_Old;
};

TEST_F(SystemTimeZone, OffsetComesFromTheOperatingSystem) {
    // POSIX zone strings need no time-zone database: "KST-9" is UTC+09:00, "EST5" is UTC-05:00.
    use("KST-9");
    EXPECT_EQ(engine::systemUtcOffsetMinutes(), kSEOUL);
    use("EST5");
    EXPECT_EQ(engine::systemUtcOffsetMinutesAt(1710046800000), kNEW_YORK_WINTER);
    use("UTC0");
    EXPECT_EQ(engine::systemUtcOffsetMinutes(), 0);
}

}  // namespace
