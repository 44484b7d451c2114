#pragma once
// A counting semaphore that sleeps in the kernel at once (Linux futex). std::counting_semaphore spins and
// yields before it sleeps, which with dozens of idle workers and waiting calls burnt whole cores; a condition
// variable's internal lock became the point every event loop queued on.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>

namespace backend {

class FutexSemaphore {
public:
    explicit FutexSemaphore(int initial = 0) : m_Count(initial) {}
    FutexSemaphore(const FutexSemaphore&) = delete;
    FutexSemaphore& operator=(const FutexSemaphore&) = delete;

    void acquire() {
        for (;;) {
            int count = m_Count.load(std::memory_order_acquire);
            while (count > 0)
                if (m_Count.compare_exchange_weak(count, count - 1, std::memory_order_acquire))
                    return;
            m_Sleepers.fetch_add(1, std::memory_order_seq_cst);
            // Sleeps only while the count is still 0; a release in between makes this return at once.
            syscall(SYS_futex, reinterpret_cast<int*>(&m_Count), FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
            m_Sleepers.fetch_sub(1, std::memory_order_relaxed);
        }
    }

    void release(int n = 1) {
        m_Count.fetch_add(n, std::memory_order_seq_cst);
        if (m_Sleepers.load(std::memory_order_seq_cst) > 0)
            syscall(SYS_futex, reinterpret_cast<int*>(&m_Count), FUTEX_WAKE_PRIVATE, n, nullptr, nullptr, 0);
    }

private:
    static_assert(sizeof(std::atomic<int>) == sizeof(int), "the futex word is the counter itself");
    std::atomic<int> m_Count;
    std::atomic<int> m_Sleepers{0};
};

}  // namespace backend
