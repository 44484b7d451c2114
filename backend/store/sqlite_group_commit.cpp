#include "backend/store/sqlite_group_commit.h"

#include <pthread.h>

#include "backend/store/sqlite_transaction.h"
#include "engine/core/log.h"

namespace backend {
namespace {

// Bounds the time one batch holds its callers; the rest wait for the next one.
constexpr size_t kBATCH_LIMIT = 512;
// A log longer than this is checkpointed by the writer itself between two batches (see restartLogIfLong),
// once the checkpointer has left no more than kCATCH_UP_FRAMES of it to copy.
constexpr int kLOG_RESTART_FRAMES = 4096;
constexpr int kCATCH_UP_FRAMES = 1024;

}  // namespace

SqliteGroupCommit::SqliteGroupCommit(std::unique_ptr<SqliteConnection> writer)
    : m_Writer(std::move(writer)), m_Thread([this] { run(); }) {}

SqliteGroupCommit::~SqliteGroupCommit() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

WriteOutcome SqliteGroupCommit::submit(Work work) {
    Job job{std::move(work)};
    {
        std::lock_guard lock(m_Mutex);
        if (m_Stopping)
            return WriteOutcome::Failed;
        m_Waiting.push_back(&job);
    }
    m_Wake.notify_one();
    job.m_Done.acquire();
    return job.m_Outcome;
}

void SqliteGroupCommit::run() {
    pthread_setname_np(pthread_self(), "sqlite-writer");
    sqlite3_wal_hook(m_Writer->db(), &SqliteGroupCommit::noteLogLength, this);
    std::unique_lock lock(m_Mutex);
    while (true) {
        m_Wake.wait(lock, [&] { return m_Stopping || !m_Waiting.empty(); });
        if (m_Waiting.empty() && m_Stopping)
            return;
        std::deque<Job*> batch;
        while (!m_Waiting.empty() && batch.size() < kBATCH_LIMIT) {
            batch.push_back(m_Waiting.front());
            m_Waiting.pop_front();
        }
        lock.unlock();
        commitBatch(batch);
        for (Job* job : batch)
            job->m_Done.release();
        restartLogIfLong();
        lock.lock();
    }
}

int SqliteGroupCommit::noteLogLength(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqliteGroupCommit*>(self)->m_LogFrames = frames;
    return SQLITE_OK;
}

// The checkpointer copies the log back while the writer goes on appending, so its checkpoints are always a
// little behind and the log is never started over: it grew by hundreds of megabytes in a minute of load,
// and every commit wrote at its growing end. Between batches no transaction is open here; a passive
// checkpoint now only copies what the checkpointer has not copied yet, and when it reaches the end the next
// batch writes from the start of the log again. Readers still on older frames only make it stop short.
// While the checkpointer is far behind, the writer leaves the copying to it: a long copy here would hold
// every write call.
void SqliteGroupCommit::restartLogIfLong() {
    if (m_LogFrames <= kLOG_RESTART_FRAMES || m_LogFrames - m_CopiedFrames.load() > kCATCH_UP_FRAMES)
        return;
    int logged = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(m_Writer->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) ==
            SQLITE_OK &&
        logged == copied)
        m_LogFrames = 0;
}

WriteOutcome SqliteGroupCommit::runOne(Job& job) {
    if (!m_Writer->run("SAVEPOINT call"))
        return WriteOutcome::Failed;
    SqliteTransaction tx(*m_Writer);
    WriteOutcome outcome = WriteOutcome::Failed;
    try {
        outcome = job.m_Work(tx);
    } catch (const std::exception& e) {
        engine::logError(std::string("transaction body failed: ") + e.what());
        outcome = WriteOutcome::Failed;
    }
    if (outcome == WriteOutcome::Committed && tx.failed())
        outcome = WriteOutcome::Failed;
    if (outcome != WriteOutcome::Committed && !m_Writer->run("ROLLBACK TO call")) {
        m_Broken = true;  // its writes cannot be taken out: the whole batch is undone
        return WriteOutcome::Failed;
    }
    m_Writer->run("RELEASE call");
    return outcome;
}

void SqliteGroupCommit::commitBatch(std::deque<Job*>& batch) {
    if (!m_Writer->run("BEGIN IMMEDIATE")) {
        for (Job* job : batch)
            job->m_Outcome = WriteOutcome::Failed;
        return;
    }
    m_Broken = false;
    bool anyCommitted = false;
    for (Job* job : batch) {
        job->m_Outcome = m_Broken ? WriteOutcome::Failed : runOne(*job);
        anyCommitted = anyCommitted || job->m_Outcome == WriteOutcome::Committed;
    }
    if (!anyCommitted && !m_Broken) {
        m_Writer->run("ROLLBACK");
        return;
    }
    if (!m_Broken && m_Writer->run("COMMIT"))
        return;
    // Nothing of a batch whose commit (or its sync) failed is kept, and none of its calls is answered as
    // done.
    engine::logError("sqlite: a batch of " + std::to_string(batch.size()) + " transactions failed to commit");
    if (!sqlite3_get_autocommit(m_Writer->db()))
        m_Writer->run("ROLLBACK");
    for (Job* job : batch)
        if (job->m_Outcome == WriteOutcome::Committed)
            job->m_Outcome = WriteOutcome::Failed;
}

}  // namespace backend
