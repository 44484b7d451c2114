#pragma once
// Calendar dates of epoch milliseconds, in UTC or at a fixed UTC offset (the device's, or one a test sets).
#include <cstdint>
#include <string>

namespace engine {

struct CalendarTime {
    int m_Year = 1970;
    int m_Month = 1;  // 1..12
    int m_Day = 1;    // 1..31
    int m_Hour = 0;
    int m_Minute = 0;
    int m_Second = 0;
    int m_Millisecond = 0;
    int m_DayOfWeek = 4;  // 0 = Sunday
    bool operator==(const CalendarTime&) const = default;
};

CalendarTime utcFromEpochMs(std::int64_t epochMs);
// The wall-clock time at `utcOffsetMinutes` east of UTC (+540 for UTC+09:00, -300 for UTC-05:00).
CalendarTime localFromEpochMs(std::int64_t epochMs, int utcOffsetMinutes);

// The epoch milliseconds of a UTC date and time (day of week ignored; out-of-range fields carry over).
std::int64_t epochMsFromUtc(const CalendarTime& utc);
// The epoch milliseconds of a wall-clock time at `utcOffsetMinutes`.
std::int64_t epochMsFromLocal(const CalendarTime& local, int utcOffsetMinutes);

// "yyyy-MM-dd HH:mm:ss".
std::string formatDateTime(const CalendarTime& time);

// Whether the two instants fall on different calendar dates at `utcOffsetMinutes`.
bool isDifferentLocalDay(std::int64_t epochMsA, std::int64_t epochMsB, int utcOffsetMinutes);

// The operating system's UTC offset for the current time zone now / at an instant, in minutes.
int systemUtcOffsetMinutes();
int systemUtcOffsetMinutesAt(std::int64_t epochMs);

// Milliseconds since the epoch by the system clock.
std::int64_t systemNowEpochMs();

}  // namespace engine
