#pragma once
// Private to engine/gfx: a few threads kept for the drawing of large frames. They are started on the first
// frame that needs them and wait, without using the processor, until the next one.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::gfx {

class BandWorkers {
public:
    BandWorkers() = default;
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // Runs `job` on `helpers` kept threads and on the calling thread at once; returns when every run of it
    // has returned. `job` must share out the work itself (each run takes pieces until none are left).
    void runTogether(int helpers, const std::function<void()>& job);

private:
    void serve();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Finished;
    std::vector<std::thread> m_Threads;
    const std::function<void()>* m_Job = nullptr;
    std::uint64_t m_Round = 0;  // counts the jobs handed out, so a thread takes each job once
    int m_Wanted = 0;           // threads that are to run the present job
    int m_Running = 0;          // threads still running it
    bool m_Stopping = false;
};

}  // namespace engine::gfx
