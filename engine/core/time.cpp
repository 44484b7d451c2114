/*
 * Keeps the game clock in one file-wide state that the static accessors read. beginFrame scales
 * the frame's delta, adds it to both running sums and counts the frame, while the fixed-step flag
 * changes only which delta deltaTime reports.
 */
#include "engine/core/time.h"

namespace engine {
namespace {
struct TimeState {
    float m_Delta = 0;
    float m_UnscaledDelta = 0;
    double m_Time = 0;
    double m_UnscaledTime = 0;
    double m_Realtime = 0;
    int64_t m_Frame = 0;
    float m_Scale = 1;
    bool m_InFixedStep = false;
};
TimeState g_Time;
}  // namespace

float Time::deltaTime() {
    return g_Time.m_InFixedStep ? kFIXED_STEP : g_Time.m_Delta;
}
float Time::unscaledDeltaTime() {
    return g_Time.m_UnscaledDelta;
}
double Time::time() {
    return g_Time.m_Time;
}
double Time::unscaledTime() {
    return g_Time.m_UnscaledTime;
}
double Time::realtimeSinceStartup() {
    return g_Time.m_Realtime;
}
int64_t Time::frameCount() {
    return g_Time.m_Frame;
}
float Time::timeScale() {
    return g_Time.m_Scale;
}
void Time::setTimeScale(float scale) {
    // A negative scale becomes 0, so scaled time can stop but the scale cannot make it run
    // backwards.
    g_Time.m_Scale = scale < 0 ? 0 : scale;
}
bool Time::inFixedStep() {
    return g_Time.m_InFixedStep;
}

void Time::reset() {
    g_Time = TimeState{};
}

void Time::beginFrame(float unscaledDelta, double realtime) {
    g_Time.m_UnscaledDelta = unscaledDelta;
    // A new scale counts from the next beginFrame on: at scale 0.5, a 0.02 s frame adds 0.01 to
    // m_Time and 0.02 to m_UnscaledTime.
    g_Time.m_Delta = unscaledDelta * g_Time.m_Scale;
    g_Time.m_Time += g_Time.m_Delta;
    g_Time.m_UnscaledTime += unscaledDelta;
    g_Time.m_Realtime = realtime;
    ++g_Time.m_Frame;
}

void Time::setRealtime(double realtime) {
    g_Time.m_Realtime = realtime;
}
void Time::setInFixedStep(bool inFixedStep) {
    g_Time.m_InFixedStep = inFixedStep;
}

}  // namespace engine
