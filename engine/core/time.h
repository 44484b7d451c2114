#pragma once
// Frame time as the game reads it. The frame loop (engine/app) advances it; everything else only reads.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFIXED_STEP = 0.02f;
    static constexpr int kMAX_FIXED_STEPS_PER_FRAME = 5;
    static constexpr float kMAX_DELTA = 1.0f / 3.0f;

    // Scaled delta of this frame; inside a fixed step it is the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFIXED_STEP; }
    // Sum of scaled / unscaled deltas so far (time without focus is not included).
    static double time();
    static double unscaledTime();
    // Wall-clock seconds since start-up, including time without focus.
    static double realtimeSinceStartup();
    // 1 in the first frame, then counting up.
    static int64_t frameCount();
    static float timeScale();
    static void setTimeScale(float scale);
    static bool inFixedStep();

    // Used by the frame loop.
    static void reset();
    static void beginFrame(float unscaledDelta, double realtime);
    static void setRealtime(double realtime);
    static void setInFixedStep(bool inFixedStep);
};

}  // namespace engine
