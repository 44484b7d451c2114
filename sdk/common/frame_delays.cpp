/*
 * Counts queued tasks down by one per update() and runs those that reach it with zero left.
 */
#include "sdk/common/frame_delays.h"

namespace sdk {

void FrameDelays::after(int frames, std::function<void()> task) {
    m_Tasks.push_back({frames < 0 ? 0 : frames, std::move(task)});
}

void FrameDelays::update() {
    std::vector<std::function<void()>> due;
    std::vector<Task> waiting;
    for (auto& task : m_Tasks) {
        if (task.m_FramesLeft <= 0) {
            due.push_back(std::move(task.m_Run));
        } else {
            --task.m_FramesLeft;
            waiting.push_back(std::move(task));
        }
    }
    // Must come before the runs: a task calling after() then adds to the new list.
    m_Tasks = std::move(waiting);
    for (auto& run : due) {
        run();
    }
}

}  // namespace sdk
