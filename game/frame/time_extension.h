#pragma once
// Epoch milliseconds to calendar dates and back, in the device's time zone or in UTC.
#include <cstdint>

#include "engine/core/calendar.h"

struct TimeExtension {
    static engine::CalendarTime ParseToLocalTime(int64_t ms);
    static engine::CalendarTime ParseToGMTTime(int64_t ms);
    // A UTC date to epoch milliseconds.
    static int64_t ParseToEpoch(const engine::CalendarTime& utc);
    // Milliseconds from 1970-01-01 00:00 to `local` read as wall-clock time (epoch plus the UTC offset).
    static int64_t ParseToLocalEpoch(const engine::CalendarTime& local);
    // The platform's device time zone offset (the system's when no app runs).
    static int DeviceUtcOffsetMinutes();
};
