#pragma once
// What the mission panel decides without a screen: its state and remaining times from the record and the
// server clock, the timer texts and the gauge.
#include <cstdint>
#include <string>

#include "engine/core/enum_names.h"
#include "game/user/user_data.h"

namespace MissionRules {

enum class kSTATE { Prepare = 0, InProgress = 1, Finish = 2 };
STORY_ENUM_NAMES(kSTATE, Prepare, InProgress, Finish)

// Not started: Prepare; started: InProgress while the whole remaining seconds are 0 or more, else Finish.
kSTATE StateOf(const UserMissionData& mission, std::int64_t now);
// (EDDT - now) / 1000, truncated toward zero.
std::int64_t RemainMissionSeconds(const UserMissionData& mission, std::int64_t now);
// (readyAt - now) in seconds, with the fraction.
double RemainSeconds(std::int64_t readyAt, std::int64_t now);
// "hh:mm:ss" of whole seconds (0 below zero).
std::string ClockText(std::int64_t seconds);
// "mm:ss" of whole seconds (0 below zero).
std::string MinuteText(double seconds);
// 1 - remaining / duration, kept in [0, 1]; full when the duration is not positive.
float Gauge(double remainSeconds, int durationSeconds);

}  // namespace MissionRules
