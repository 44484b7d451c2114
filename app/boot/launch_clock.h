#pragma once
// The launch's timeline: milliseconds since this process started (the kernel's start time of the process),
// so it begins at the launch and not at the first line of main, and the steps a run notes on it.
#include <string>

namespace boot {

double MillisecondsSinceLaunch();
// Notes `step` at the current time.
void NoteLaunchStep(const std::string& step);
// "step ms, step ms, ..." in the order noted.
std::string LaunchTimeline();

}  // namespace boot
