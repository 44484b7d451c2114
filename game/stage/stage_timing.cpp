/*
 * Feeds apply the progress of a timed effect once per frame; when d is not above start, apply
 * never runs.
 */
#include "game/stage/stage_timing.h"

#include <algorithm>

#include "engine/core/time.h"

namespace StageTiming {

engine::Routine Progress(float d, std::function<void(float p)> apply, float start) {
    float t = start;
    while (d > t) {
        t += engine::Time::deltaTime();
        // With d = -1 and start = -1000000000 the quotient is huge and positive, so p stays 1.
        apply(std::clamp(t / d, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
}

}  // namespace StageTiming
