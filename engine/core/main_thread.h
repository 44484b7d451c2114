#pragma once
// Handing work from other threads to the main thread. post() may be called from any thread; the frame
// loop drains the queue once per frame, in post order. Work posted while draining runs in the next drain.
#include <functional>

namespace engine {

class MainThread {
public:
    static void post(std::function<void()> work);
    // Runs everything posted before the call; returns how many items ran. Main thread only.
    static size_t drain();
    static size_t pending();
    // Blocks the calling thread until something is posted or `seconds` of real time have passed; returns
    // at once when work is already queued. True when work is queued on return.
    static bool waitForPost(double seconds);
    // Drops queued work without running it (shutdown).
    static void discardPending();
    // The thread that called markCurrent() (the frame loop does so at start-up).
    static void markCurrent();
    static bool isCurrent();
};

}  // namespace engine
