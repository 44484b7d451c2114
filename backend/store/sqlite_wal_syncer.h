#pragma once
// The durability step of the one writer, on a thread of its own. The writer commits a batch to the WAL
// without waiting for the disk (synchronous=NORMAL) and hands the batch over here; this thread syncs the
// log and only then lets the batch's calls be answered. The log's frames are appended in commit order, so
// one sync covers every batch handed over before it began: while one sync is on the disk, the writer goes
// on with the next batches and the next sync makes all of them durable at once.
// A failed sync leaves the disk in an unknown state: the batches waiting on it fail, and so does every
// later one, without another sync (a repeated sync can report success for pages already lost).
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backend {

class SqliteWalSyncer {
public:
    // Runs on the sync thread once the batch is durable (true) or can no longer be (false).
    using Finish = std::function<void(bool durable)>;

    // `db` is the writer's connection: its log is synced through a handle of its own, opened through the
    // connection's VFS. `failed` is told once, on the sync thread, when a sync fails; `free` each time the
    // thread has finished every batch handed over (busy() turned false just before).
    SqliteWalSyncer(sqlite3* db, std::function<void(const std::string& why)> failed,
                    std::function<void()> free);
    // Syncs (and finishes) what was handed over before it returns.
    ~SqliteWalSyncer();

    // A batch just committed on `db`: its frames are written to the log, not yet synced.
    void handOver(Finish finish);
    // A batch was handed over and is not finished yet.
    bool busy() const { return m_Busy.load(); }

private:
    void run();
    int syncLog();

    sqlite3* const m_Db;
    const std::function<void(const std::string&)> m_Failed;
    const std::function<void()> m_Free;
    std::atomic<bool> m_Busy{false};
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::vector<Finish> m_Waiting;
    bool m_Stopping = false;
    bool m_Broken = false;        // sync thread only: a sync failed; nothing is synced any more
    std::vector<char> m_LogFile;  // sync thread only: the log's handle (a sqlite3_file of the VFS's size)
    bool m_LogOpen = false;
    std::thread m_Thread;
};

}  // namespace backend
