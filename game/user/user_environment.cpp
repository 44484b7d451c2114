/*
 * Answers the default UTC offset at an instant from the system.
 */
#include "game/user/user_environment.h"

#include "engine/core/calendar.h"

int UserEnvironment::UtcOffsetMinutesAt(std::int64_t epochMs) const {
    return engine::systemUtcOffsetMinutesAt(epochMs);
}
