/*
 * Runs one job on several kept threads and the caller at once. Each call with helpers opens a new
 * round under the mutex, kept threads claim places in it, and the caller waits until the last one
 * reports back.
 */
#include "engine/gfx/band_workers.h"

namespace engine::gfx {

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    for (auto& thread : m_Threads) {
        thread.join();
    }
}

void BandWorkers::runTogether(int helpers, const std::function<void()>& job) {
    if (helpers <= 0) {
        job();
        return;
    }
    {
        // The lock is held while threads start, so a new one first reads m_Round after it was
        // raised and sees this round as new.
        std::lock_guard lock(m_Mutex);
        while (static_cast<int>(m_Threads.size()) < helpers) {
            m_Threads.emplace_back([this] { serve(); });
        }
        m_Job = &job;
        m_Wanted = helpers;
        m_Running = helpers;
        ++m_Round;
    }
    m_Wake.notify_all();
    job();
    std::unique_lock lock(m_Mutex);
    // The job is borrowed from the caller, so no thread may still be running it on return.
    m_Finished.wait(lock, [this] { return m_Running == 0; });
    m_Job = nullptr;
}

void BandWorkers::serve() {
    std::unique_lock lock(m_Mutex);
    // A thread is started while its first job is handed out, and takes that job.
    std::uint64_t seen = m_Round - 1;
    for (;;) {
        m_Wake.wait(lock, [&] { return m_Stopping || (m_Round != seen && m_Wanted > 0); });
        if (m_Stopping) {
            return;
        }
        seen = m_Round;
        --m_Wanted;
        const auto* job = m_Job;
        lock.unlock();
        (*job)();
        lock.lock();
        if (--m_Running == 0) {
            m_Finished.notify_one();
        }
    }
}

}  // namespace engine::gfx
