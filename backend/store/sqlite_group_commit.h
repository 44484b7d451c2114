#pragma once
// The one writer of a SQLite database. Transactions handed to it while it is busy wait for the next batch;
// a batch runs each of them inside its own savepoint and commits them together. The commit does not wait
// for the disk: the batch goes to the sync thread (SqliteWalSyncer) and the writer goes on with the next
// one, which it keeps open (running the calls that arrive) until the sync thread is free. Every caller
// learns its outcome only once its batch is durable (or has failed).
// A failed sync puts the writer into a failed state: every later write fails until the process restarts.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "backend/store/futex_semaphore.h"
#include "backend/store/sqlite_connection.h"
#include "backend/store/sqlite_wal_syncer.h"
#include "backend/store/store.h"

namespace backend {

enum class WriteOutcome { Committed, RolledBack, Conflict, Failed };

class SqliteGroupCommit {
public:
    // `run` decides one transaction's fate: Committed keeps its writes, anything else undoes them.
    using Work = std::function<WriteOutcome(UserTransaction&)>;

    explicit SqliteGroupCommit(std::unique_ptr<SqliteConnection> writer);
    ~SqliteGroupCommit();

    // Blocks until the batch holding `work` is durable (Committed) or failed (Failed for all of it).
    WriteOutcome submit(Work work);
    // The checkpointer's progress: frames of the log already copied into the database file.
    void noteCopied(int frames) { m_CopiedFrames = frames; }
    // A sync of this database failed (`why`): from now on every write fails, and no checkpoint runs.
    void failStore(const std::string& why);
    bool failed() const { return m_Failed.load(); }

private:
    struct Job {
        Work m_Work;
        WriteOutcome m_Outcome = WriteOutcome::Failed;
        FutexSemaphore m_Done{0};  // released once the batch holding it has ended
    };

    void run();
    // Ends the open transaction of `batch`: true when it committed (to be made durable), false when it
    // failed as a whole.
    bool endBatch(std::deque<Job*>& batch);
    void syncerFree();
    void refuse(std::deque<Job*>& batch);
    WriteOutcome runOne(Job& job);
    static int noteLogLength(void* self, sqlite3* db, const char* name, int frames);
    void restartLogIfLong();

    std::unique_ptr<SqliteConnection> m_Writer;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<Job*> m_Waiting;
    bool m_Stopping = false;
    bool m_Broken = false;  // writer thread only: a savepoint of this batch could not be undone
    int m_LogFrames = 0;    // writer thread only: frames in the log after the last commit
    std::atomic<int> m_CopiedFrames{0};
    std::atomic<bool> m_Failed{false};
    std::atomic<int64_t> m_LastRefusalLog{0};  // steady-clock milliseconds of the last "refused" line
    SqliteWalSyncer m_Syncer;
    std::thread m_Thread;
};

}  // namespace backend
