/*
 * Stateless per-axis arithmetic on floats: the caller stores the results and passes in the frame
 * time.
 */
#include "engine/ui/scroll_math.h"

#include <cmath>

namespace engine::ui {

float springStep(float value, float target, float strength, float dt) {
    if (strength <= 0.0f || dt <= 0.0f)
        return value;
    // The remaining distance shrinks by exp(-strength * dt), so two half steps cover the same
    // ground as one full step, whatever the frame rate.
    float t = 1.0f - std::exp(-strength * dt);
    float next = value + (target - value) * t;
    // Without this snap the value would only creep closer, and ScrollMotion::step ends a spring on
    // exact equality.
    if (std::fabs(target - next) < 0.001f)
        next = target;
    return next;
}

float overshoot(float contentMin, float contentMax, float viewMin, float viewMax, bool startAtMax) {
    float contentSize = contentMax - contentMin, viewSize = viewMax - viewMin;
    if (contentSize <= viewSize)
        return startAtMax ? viewMax - contentMax : viewMin - contentMin;
    if (contentMin > viewMin)
        return viewMin - contentMin;
    if (contentMax < viewMax)
        return viewMax - contentMax;
    return 0.0f;
}

float dampen(float velocity, float dampenPerSecond, float dt) {
    if (dt <= 0.0f)
        return velocity;
    // Capping the loss at 0.999 keeps the base above zero. A loss of 0.998 leaves 0.002 of the
    // speed after one second and about 0.045 after half a second.
    float keep = std::pow(1.0f - std::fmin(std::fmax(dampenPerSecond, 0.0f), 0.999f), dt);
    float next = velocity * keep;
    return std::fabs(next) < 0.01f ? 0.0f : next;
}

}  // namespace engine::ui
