#include "backend/store/sqlite_wal_syncer.h"

#include <pthread.h>

#include "engine/core/log.h"

namespace backend {

SqliteWalSyncer::SqliteWalSyncer(sqlite3* db, std::function<void(const std::string&)> failed,
                                 std::function<void()> free)
    : m_Db(db), m_Failed(std::move(failed)), m_Free(std::move(free)), m_Thread([this] { run(); }) {}

SqliteWalSyncer::~SqliteWalSyncer() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
    if (m_LogOpen) {
        auto* file = reinterpret_cast<sqlite3_file*>(m_LogFile.data());
        file->pMethods->xClose(file);
    }
}

void SqliteWalSyncer::handOver(Finish finish) {
    {
        std::lock_guard lock(m_Mutex);
        m_Waiting.push_back(std::move(finish));
        m_Busy = true;
    }
    m_Wake.notify_one();
}

void SqliteWalSyncer::run() {
    pthread_setname_np(pthread_self(), "sqlite-sync");
    std::vector<Finish> batches;
    std::unique_lock lock(m_Mutex);
    while (true) {
        m_Wake.wait(lock, [&] { return m_Stopping || !m_Waiting.empty(); });
        if (m_Waiting.empty())
            return;  // stopping, and every batch handed over is finished
        // Every batch taken here had its frames written before it was handed over, so the one sync that
        // starts after this covers all of them.
        batches.swap(m_Waiting);
        lock.unlock();
        bool durable = false;
        if (!m_Broken) {
            const int rc = syncLog();
            durable = rc == SQLITE_OK;
            if (!durable) {
                m_Broken = true;
                m_Failed("the log could not be synced (" + std::string(sqlite3_errstr(rc)) +
                         "); the disk's state is unknown");
            }
        }
        for (Finish& finish : batches)
            finish(durable);
        batches.clear();
        lock.lock();
        if (m_Waiting.empty()) {
            m_Busy = false;
            lock.unlock();
            m_Free();
            lock.lock();
        }
    }
}

// The handle is opened on the first sync, when the writer has long since created the log. SQLite keeps
// the same log file while the writer's connection is open (it starts the log over by writing it from the
// start, and never truncates it here: no size limit is set), so this handle syncs the log being written.
int SqliteWalSyncer::syncLog() {
    if (!m_LogOpen) {
        sqlite3_vfs* vfs = nullptr;
        if (sqlite3_file_control(m_Db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || !vfs)
            return SQLITE_CANTOPEN;
        sqlite3_filename log = sqlite3_filename_wal(sqlite3_db_filename(m_Db, "main"));
        if (!log || !*log)
            return SQLITE_CANTOPEN;
        m_LogFile.assign(static_cast<size_t>(vfs->szOsFile), 0);
        auto* file = reinterpret_cast<sqlite3_file*>(m_LogFile.data());
        int flags = 0;
        const int rc = vfs->xOpen(vfs, log, file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_WAL, &flags);
        if (rc != SQLITE_OK) {
            if (file->pMethods)
                file->pMethods->xClose(file);
            return rc;
        }
        m_LogOpen = true;
    }
    auto* file = reinterpret_cast<sqlite3_file*>(m_LogFile.data());
    return file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
}

}  // namespace backend
