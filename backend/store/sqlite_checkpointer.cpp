#include "backend/store/sqlite_checkpointer.h"

#include <chrono>

#include "backend/store/sqlite_group_commit.h"

namespace backend {
namespace {

constexpr auto kINTERVAL = std::chrono::milliseconds(50);
// While more than this many frames are left to copy, the next checkpoint comes after kBEHIND_INTERVAL.
constexpr int kBEHIND_FRAMES = 1024;
constexpr auto kBEHIND_INTERVAL = std::chrono::milliseconds(5);

}  // namespace

SqliteCheckpointer::SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection,
                                       SqliteGroupCommit& writer)
    : m_Connection(std::move(connection)), m_Writer(writer), m_Thread([this] { run(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void SqliteCheckpointer::run() {
    std::unique_lock lock(m_Mutex);
    auto interval = kINTERVAL;
    while (!m_Wake.wait_for(lock, interval, [&] { return m_Stopping; })) {
        if (m_Writer.failed())
            continue;  // after a failed sync the log's frames may not be on the disk: none is copied
        lock.unlock();
        // PASSIVE never waits for the writer or readers; what it cannot copy now it copies next time.
        int logged = 0, copied = 0;
        const bool ok = sqlite3_wal_checkpoint_v2(m_Connection->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                  &logged, &copied) == SQLITE_OK;
        if (ok)
            m_Writer.noteCopied(copied);
        else if (const int rc = sqlite3_extended_errcode(m_Connection->db());
                 rc == SQLITE_IOERR_FSYNC || rc == SQLITE_IOERR_DIR_FSYNC)
            m_Writer.failStore("a checkpoint could not sync the database");
        interval = ok && logged - copied > kBEHIND_FRAMES ? kBEHIND_INTERVAL : kINTERVAL;
        lock.lock();
    }
}

}  // namespace backend
