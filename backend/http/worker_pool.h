#pragma once
// A fixed set of threads that run posted jobs in order of arrival.
#include <deque>
#include <functional>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

namespace backend {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    void post(std::function<void()> job);
    // Finishes the running jobs, drops the waiting ones and joins the threads.
    void stop();

private:
    void run();

    std::mutex m_Mutex;
    // One count per waiting job (and one per thread at stop). A semaphore, not a condition variable: with
    // many workers, the condition variable's own lock became the point every event loop queued on.
    std::counting_semaphore<> m_Wake{0};
    std::deque<std::function<void()>> m_Jobs;
    bool m_Stopping = false;
    std::vector<std::thread> m_Threads;
};

}  // namespace backend
