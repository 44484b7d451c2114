/*
 * Measures time from the start of the process and collects the noted steps in one string. The
 * start is read from the kernel and the current time from a clock that also counts from boot, so
 * their difference is the age of the process.
 */
#include "app/boot/launch_clock.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace boot {
namespace {

// The 22nd field of /proc/self/stat: the start time after boot, in clock ticks; -1 when it cannot be read.
double StartSecondsAfterBoot() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or parentheses, so
    // counting starts after the last one, at field 3.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22)
            return std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return -1;
}

}  // namespace

double MillisecondsSinceLaunch() {
    // Read once, on the first call. A start of 123.45 s and a clock at 124.00 s give 550 ms; an
    // unreadable start gives 0.
    static const double start = StartSecondsAfterBoot();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    return start < 0 ? 0 : (seconds - start) * 1000.0;
}

namespace {
std::string& Timeline() {
    static std::string timeline;
    return timeline;
}
}  // namespace

void NoteLaunchStep(const std::string& step) {
    std::string& timeline = Timeline();
    timeline += (timeline.empty() ? "" : ", ") + step + " " +
                std::to_string(static_cast<int>(MillisecondsSinceLaunch()));
}

std::string LaunchTimeline() {
    return Timeline();
}

}  // namespace boot
