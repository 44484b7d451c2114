#pragma once
// Internal: the scheduler's record of one started routine. Used by routine.cpp, component.cpp, scene.cpp.
#include <cstdint>
#include <functional>

#include "engine/core/routine.h"

namespace engine::detail {

enum class WaitKind { None, NextFrame, Seconds, Until, EndOfFrame };

struct RoutineTask {
    Routine::Handle m_Root;
    Routine::Handle m_Leaf;  // innermost running nested routine
    Component* m_Owner = nullptr;
    WaitKind m_Wait = WaitKind::None;
    int64_t m_WaitFrame = 0;
    double m_WaitSeconds = 0;
    double m_Elapsed = 0;
    std::function<bool()> m_Predicate;
    bool m_Running = false;
    bool m_Ended = false;

    ~RoutineTask() { destroyFrames(); }
    bool ended() const { return m_Ended; }
    // Resumes the innermost routine until its next wait; ends the task when the outermost one returns.
    void step();
    // Ends the task; when it is in the middle of a step the frames go right after that step.
    void stop();
    void destroyFrames();
};

}  // namespace engine::detail
