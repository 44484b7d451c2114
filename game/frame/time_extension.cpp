/*
 * Passes the conversions on to the engine's calendar functions; only the local one looks up the
 * device offset, afresh on each call.
 */
#include "game/frame/time_extension.h"

#include "engine/app/app.h"

int TimeExtension::DeviceUtcOffsetMinutes() {
    if (engine::App* app = engine::App::current())
        return app->platform().deviceInfo().m_UtcOffsetMinutes;
    return engine::systemUtcOffsetMinutes();
}

engine::CalendarTime TimeExtension::ParseToLocalTime(int64_t ms) {
    return engine::localFromEpochMs(ms, DeviceUtcOffsetMinutes());
}

engine::CalendarTime TimeExtension::ParseToGMTTime(int64_t ms) {
    return engine::utcFromEpochMs(ms);
}

int64_t TimeExtension::ParseToEpoch(const engine::CalendarTime& utc) {
    return engine::epochMsFromUtc(utc);
}

// With an offset of +540 minutes, epoch 0 is 09:00 local time, and those fields give 32,400,000
// here, not 0.
int64_t TimeExtension::ParseToLocalEpoch(const engine::CalendarTime& local) {
    // Wall-clock fields read as if they were UTC: epoch milliseconds plus the offset.
    return engine::epochMsFromUtc(local);
}
