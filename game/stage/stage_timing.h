#pragma once
// The timing rule of every timed stage effect: the first step runs inside the call that starts it; each step
// adds the last frame's time, applies the value for p = clamp(t / d, 0, 1) and waits a frame; once d > t no
// longer holds the routine returns, one frame after the step that applied p = 1.
#include <functional>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace StageTiming {

inline constexpr float kLIMITED = -1.0f;
inline constexpr float kLIMITED_TIME = -1000000000.0f;

// The row's duration, or `fallback` when it is exactly 0.
inline float DurationOr(float duration, float fallback) {
    return duration == 0.0f ? fallback : duration;
}

// Runs the rule over d from elapsed time `start` (kLIMITED_TIME for an endless effect).
engine::Routine Progress(float d, std::function<void(float p)> apply, float start = 0.0f);

inline float Lerp(float a, float b, float p) {
    return a + (b - a) * p;
}
inline engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float p) {
    return {Lerp(a.x, b.x, p), Lerp(a.y, b.y, p), Lerp(a.z, b.z, p)};
}

}  // namespace StageTiming
