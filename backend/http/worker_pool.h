#pragma once
// A fixed set of threads that run posted jobs in order of arrival.
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/store/futex_semaphore.h"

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
    FutexSemaphore m_Wake;  // one count per waiting job (and one per thread at stop)
    std::deque<std::function<void()>> m_Jobs;
    bool m_Stopping = false;
    std::vector<std::thread> m_Threads;
};

}  // namespace backend
