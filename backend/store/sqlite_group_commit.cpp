#include "backend/store/sqlite_group_commit.h"

#include <pthread.h>

#include <chrono>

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
// While the store has failed, the line saying so comes at most this often.
constexpr int64_t kREFUSAL_LOG_MS = 1000;

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isSyncError(int extended) {
    return extended == SQLITE_IOERR_FSYNC || extended == SQLITE_IOERR_DIR_FSYNC;
}

}  // namespace

SqliteGroupCommit::SqliteGroupCommit(std::unique_ptr<SqliteConnection> writer)
    : m_Writer(std::move(writer)),
      m_Syncer(
          m_Writer->db(), [this](const std::string& why) { failStore(why); }, [this] { syncerFree(); }),
      m_Thread([this] { run(); }) {}

// The writer stops first, so the last batches it hands over are still synced (and answered) by the
// syncer's destructor.
SqliteGroupCommit::~SqliteGroupCommit() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
    // The writer's connection closes last; after a failed sync it must not copy the log into the database
    // file on its way out (that checkpoint would sync again and copy frames that may not be on the disk).
    if (m_Failed)
        sqlite3_db_config(m_Writer->db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void SqliteGroupCommit::failStore(const std::string& why) {
    if (!m_Failed.exchange(true))
        engine::logError("sqlite: " + why +
                         "; the store takes no more writes (every write fails) until the server restarts");
}

WriteOutcome SqliteGroupCommit::submit(Work work) {
    if (m_Failed) {
        const int64_t now = steadyMs();
        int64_t last = m_LastRefusalLog.load();
        if (now - last >= kREFUSAL_LOG_MS && m_LastRefusalLog.compare_exchange_strong(last, now))
            engine::logError(
                "sqlite: a write refused: a sync of the database failed earlier; restart the "
                "server once the disk is sound");
        return WriteOutcome::Failed;
    }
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

// A batch stays open while the sync of the one before it is on the disk: the calls that arrive meanwhile
// join it, and it commits once the sync thread is free (or it is full), so each sync takes one commit of
// every call that came while the disk was busy, and the writer's commits stay few.
void SqliteGroupCommit::run() {
    pthread_setname_np(pthread_self(), "sqlite-writer");
    sqlite3_wal_hook(m_Writer->db(), &SqliteGroupCommit::noteLogLength, this);
    std::unique_lock lock(m_Mutex);
    while (true) {
        m_Wake.wait(lock, [&] { return m_Stopping || !m_Waiting.empty(); });
        if (m_Waiting.empty() && m_Stopping)
            return;
        std::deque<Job*> batch;
        bool began = false;
        while (true) {
            std::deque<Job*> taken;
            while (!m_Waiting.empty() && batch.size() + taken.size() < kBATCH_LIMIT) {
                taken.push_back(m_Waiting.front());
                m_Waiting.pop_front();
            }
            lock.unlock();
            if (batch.empty() && !m_Failed) {
                began = m_Writer->run("BEGIN IMMEDIATE");
                m_Broken = false;
            }
            for (Job* job : taken) {
                if (began && !m_Failed)
                    job->m_Outcome = m_Broken ? WriteOutcome::Failed : runOne(*job);
                batch.push_back(job);
            }
            lock.lock();
            if (!began || m_Failed || m_Stopping || batch.size() >= kBATCH_LIMIT)
                break;
            m_Wake.wait(lock, [&] { return m_Stopping || !m_Waiting.empty() || !m_Syncer.busy(); });
            if (m_Stopping || !m_Syncer.busy())
                break;
        }
        lock.unlock();
        if (!began || !endBatch(batch)) {
            refuse(batch);
        } else {
            // Answered once durable: the sync thread releases them after a sync that began after this.
            m_Syncer.handOver([jobs = std::vector<Job*>(batch.begin(), batch.end())](bool durable) {
                for (Job* job : jobs) {
                    if (!durable)
                        job->m_Outcome = WriteOutcome::Failed;
                    job->m_Done.release();
                }
            });
        }
        restartLogIfLong();
        lock.lock();
    }
}

void SqliteGroupCommit::syncerFree() {
    std::lock_guard lock(m_Mutex);
    m_Wake.notify_all();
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
    if (m_Failed || m_LogFrames <= kLOG_RESTART_FRAMES ||
        m_LogFrames - m_CopiedFrames.load() > kCATCH_UP_FRAMES)
        return;
    int logged = 0, copied = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(m_Writer->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    if (rc == SQLITE_OK && logged == copied)
        m_LogFrames = 0;
    else if (isSyncError(sqlite3_extended_errcode(m_Writer->db())))
        failStore("a checkpoint could not sync the database");
}

// A call whose writes were to be kept learns they were not; one that kept nothing keeps its outcome.
void SqliteGroupCommit::refuse(std::deque<Job*>& batch) {
    for (Job* job : batch) {
        if (job->m_Outcome == WriteOutcome::Committed)
            job->m_Outcome = WriteOutcome::Failed;
        job->m_Done.release();
    }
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

bool SqliteGroupCommit::endBatch(std::deque<Job*>& batch) {
    if (m_Failed) {
        m_Writer->run("ROLLBACK");
        return false;
    }
    bool anyCommitted = false;
    for (const Job* job : batch)
        anyCommitted = anyCommitted || job->m_Outcome == WriteOutcome::Committed;
    // A batch that keeps nothing still waits for the sync: its calls decided on rows that earlier batches
    // may have committed but not yet made durable.
    if (!anyCommitted && !m_Broken)
        return m_Writer->run("ROLLBACK");
    if (!m_Broken && m_Writer->run("COMMIT"))
        return true;
    // Nothing of a batch whose commit failed (a write of the log, or the sync of its header when the log
    // starts over) is kept, and none of its calls is answered as done.
    const int extended = sqlite3_extended_errcode(m_Writer->db());
    engine::logError("sqlite: a batch of " + std::to_string(batch.size()) + " transactions failed to commit");
    if (!sqlite3_get_autocommit(m_Writer->db()))
        m_Writer->run("ROLLBACK");
    if (isSyncError(extended))
        failStore("the log's header could not be synced");
    return false;
}

}  // namespace backend
