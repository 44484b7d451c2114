#pragma once
// Calls that run a number of frames later, from update() (main thread). Simulated services use it for
// latency.
#include <functional>
#include <vector>

namespace sdk {

class FrameDelays {
public:
    // frames == 0 runs at the next update(); 1 at the one after, and so on.
    void after(int frames, std::function<void()> task);
    // One frame: runs every task that is due, in the order they were added. Tasks added meanwhile wait.
    void update();
    void clear() { m_Tasks.clear(); }
    bool empty() const { return m_Tasks.empty(); }

private:
    struct Task {
        int m_FramesLeft;
        std::function<void()> m_Run;
    };
    std::vector<Task> m_Tasks;
};

}  // namespace sdk
