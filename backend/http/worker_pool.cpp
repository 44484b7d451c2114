/*
 * Threads sleep on a semaphore and take one job from the front of a locked queue per count,
 * running it outside the lock so that others can post meanwhile.
 */
#include "backend/http/worker_pool.h"

#include <algorithm>

namespace backend {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < std::max(1, threads); ++i)
        m_Threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    stop();
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(m_Mutex);
        if (m_Stopping)
            return;
        m_Jobs.push_back(std::move(job));
    }
    m_Wake.release();
}

void WorkerPool::stop() {
    // Outlives the lock, so the dropped jobs are destroyed without holding the mutex.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
        dropped.swap(m_Jobs);
    }
    m_Wake.release(static_cast<int>(m_Threads.size()));
    for (auto& t : m_Threads)
        if (t.joinable())
            t.join();
    m_Threads.clear();
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        m_Wake.acquire();
        {
            std::lock_guard lock(m_Mutex);
            // Checked before the queue is touched, because the counts released by stop have no job
            // behind them.
            if (m_Stopping)
                return;
            job = std::move(m_Jobs.front());
            m_Jobs.pop_front();
        }
        job();
    }
}

}  // namespace backend
