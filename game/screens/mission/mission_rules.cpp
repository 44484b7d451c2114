/*
 * Turns a mission's end time and the server clock, both in milliseconds, into a state, the
 * remaining seconds, timer texts and a gauge fill; nothing here keeps state between calls.
 */
#include "game/screens/mission/mission_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace MissionRules {

kSTATE StateOf(const UserMissionData& mission, std::int64_t now) {
    // EDDT 0 marks a mission not yet started, so it is tested before the arithmetic, which would
    // take it for a time long past.
    if (mission.EDDT == 0)
        return kSTATE::Prepare;
    // The division drops the fraction: 999 ms past the end still gives 0 and InProgress, 1000 ms
    // past gives -1 and Finish.
    return RemainMissionSeconds(mission, now) < 0 ? kSTATE::Finish : kSTATE::InProgress;
}

std::int64_t RemainMissionSeconds(const UserMissionData& mission, std::int64_t now) {
    return (mission.EDDT - now) / 1000;
}

double RemainSeconds(std::int64_t readyAt, std::int64_t now) {
    return static_cast<double>(readyAt - now) / 1000.0;
}

std::string ClockText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    char text[32];
    std::snprintf(text, sizeof(text), "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string MinuteText(double seconds) {
    const long long whole = std::max<long long>(static_cast<long long>(seconds), 0);
    char text[32];
    // Minutes do not wrap into hours: 3725 seconds give "62:05".
    std::snprintf(text, sizeof(text), "%02lld:%02lld", whole / 60, whole % 60);
    return text;
}

float Gauge(double remainSeconds, int durationSeconds) {
    if (durationSeconds <= 0)
        return 1.0f;
    // With 45 of 60 seconds left the fill is 0.25; the clamp holds it at 1 once the remaining time
    // is negative.
    return std::clamp(static_cast<float>(1.0 - remainSeconds / durationSeconds), 0.0f, 1.0f);
}

}  // namespace MissionRules
