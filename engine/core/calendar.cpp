/*
 * Converts between epoch milliseconds and calendar fields with std::chrono. A local time is
 * handled as a UTC time shifted by the offset: the offset is added before splitting an instant
 * into fields and subtracted after joining fields into one. The system functions read the clock
 * and the time zone from the operating system, and the rest work from their arguments alone.
 */
#include "engine/core/calendar.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
using namespace std::chrono;

CalendarTime fromSysMs(sys_time<milliseconds> instant) {
    // floor rounds towards the past, so the time of day stays non-negative before 1970 too: -1 ms
    // is 1969-12-31 23:59:59.999.
    auto day = floor<days>(instant);
    year_month_day date{day};
    hh_mm_ss<milliseconds> clock{instant - day};
    CalendarTime out;
    out.m_Year = static_cast<int>(date.year());
    out.m_Month = static_cast<int>(static_cast<unsigned>(date.month()));
    out.m_Day = static_cast<int>(static_cast<unsigned>(date.day()));
    out.m_Hour = static_cast<int>(clock.hours().count());
    out.m_Minute = static_cast<int>(clock.minutes().count());
    out.m_Second = static_cast<int>(clock.seconds().count());
    out.m_Millisecond = static_cast<int>(clock.subseconds().count());
    out.m_DayOfWeek = static_cast<int>(weekday{day}.c_encoding());
    return out;
}

// Counts whole local days since 1970-01-01, negative before it.
std::int64_t dayNumber(std::int64_t epochMs, int utcOffsetMinutes) {
    auto shifted = sys_time<milliseconds>(milliseconds(epochMs) + minutes(utcOffsetMinutes));
    return floor<days>(shifted).time_since_epoch().count();
}
}  // namespace

CalendarTime utcFromEpochMs(std::int64_t epochMs) {
    return fromSysMs(sys_time<milliseconds>(milliseconds(epochMs)));
}

CalendarTime localFromEpochMs(std::int64_t epochMs, int utcOffsetMinutes) {
    return fromSysMs(sys_time<milliseconds>(milliseconds(epochMs) + minutes(utcOffsetMinutes)));
}

std::int64_t epochMsFromUtc(const CalendarTime& t) {
    // Months carry into years first so that year_month_day sees a valid month; days carry through sys_days.
    int monthIndex = t.m_Month - 1;
    // Division truncates towards zero, so negative indexes are shifted by 11 to round down. Month
    // 0 has index -1 and gives the previous year's December; month 14 has index 13 and gives next
    // year's February.
    int year = t.m_Year + (monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12);
    monthIndex -= (year - t.m_Year) * 12;
    sys_days firstOfMonth{
        year_month_day{std::chrono::year{year}, month{static_cast<unsigned>(monthIndex + 1)}, day{1}}};
    // Adding days to the first of the month lets any day number carry: 30 February 2023 becomes 2
    // March.
    auto instant = firstOfMonth + days(t.m_Day - 1) + hours(t.m_Hour) + minutes(t.m_Minute) +
                   seconds(t.m_Second) + milliseconds(t.m_Millisecond);
    return duration_cast<milliseconds>(instant.time_since_epoch()).count();
}

std::int64_t epochMsFromLocal(const CalendarTime& local, int utcOffsetMinutes) {
    return epochMsFromUtc(local) - static_cast<std::int64_t>(utcOffsetMinutes) * 60000;
}

std::string formatDateTime(const CalendarTime& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", t.m_Year, t.m_Month, t.m_Day,
                  t.m_Hour, t.m_Minute, t.m_Second);
    return buffer;
}

// At +540, 14:59 and 15:00 UTC are 23:59 and 00:00 local time, so they count as different days.
bool isDifferentLocalDay(std::int64_t a, std::int64_t b, int utcOffsetMinutes) {
    return dayNumber(a, utcOffsetMinutes) != dayNumber(b, utcOffsetMinutes);
}

int systemUtcOffsetMinutesAt(std::int64_t epochMs) {
    std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return 0;
    // tm_gmtoff is in seconds east of UTC and includes any daylight saving in force at that
    // instant.
    return static_cast<int>(local.tm_gmtoff / 60);
}

int systemUtcOffsetMinutes() {
    return systemUtcOffsetMinutesAt(systemNowEpochMs());
}

std::int64_t systemNowEpochMs() {
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
