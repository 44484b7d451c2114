/*
 * Keeps a mutex-guarded queue of work that any thread can fill and the main thread empties in
 * batches.
 */
#include "engine/core/main_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {
std::mutex g_Mutex;
std::condition_variable g_Posted;
std::vector<std::function<void()>> g_Queue;
// Until markCurrent() is called, this is the thread that ran static initialisation.
std::atomic<std::thread::id> g_MainThread{std::this_thread::get_id()};
}  // namespace

void MainThread::post(std::function<void()> work) {
    if (!work)
        return;
    {
        std::lock_guard lock(g_Mutex);
        g_Queue.push_back(std::move(work));
    }
    g_Posted.notify_all();
}

size_t MainThread::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_Mutex);
        // The batch runs outside the lock, so work may itself call post(); that item lands in the
        // emptied queue and waits for the next drain.
        batch.swap(g_Queue);
    }
    for (auto& work : batch)
        work();
    return batch.size();
}

size_t MainThread::pending() {
    std::lock_guard lock(g_Mutex);
    return g_Queue.size();
}

bool MainThread::waitForPost(double seconds) {
    std::unique_lock lock(g_Mutex);
    // The predicate covers both work queued earlier and spurious wake-ups.
    return g_Posted.wait_for(lock, std::chrono::duration<double>(seconds), [] { return !g_Queue.empty(); });
}

void MainThread::discardPending() {
    // Declared outside the lock's block, so the dropped functions and their captures are destroyed
    // after the mutex is released.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(g_Mutex);
        dropped.swap(g_Queue);
    }
}

void MainThread::markCurrent() {
    g_MainThread = std::this_thread::get_id();
}
bool MainThread::isCurrent() {
    return g_MainThread.load() == std::this_thread::get_id();
}

}  // namespace engine
