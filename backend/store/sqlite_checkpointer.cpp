#include "backend/store/sqlite_checkpointer.h"

#include <chrono>

namespace backend {
namespace {

constexpr auto kINTERVAL = std::chrono::milliseconds(50);
// While more than this many frames are left to copy, the next checkpoint comes after kBEHIND_INTERVAL.
constexpr int kBEHIND_FRAMES = 1024;
constexpr auto kBEHIND_INTERVAL = std::chrono::milliseconds(5);

}  // namespace

SqliteCheckpointer::SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection,
                                       std::function<void(int)> copied)
    : m_Connection(std::move(connection)), m_Copied(std::move(copied)), m_Thread([this] { run(); }) {}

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
        lock.unlock();
        // PASSIVE never waits for the writer or readers; what it cannot copy now it copies next time.
        int logged = 0, copied = 0;
        const bool ok = sqlite3_wal_checkpoint_v2(m_Connection->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                  &logged, &copied) == SQLITE_OK;
        if (ok && m_Copied)
            m_Copied(copied);
        interval = ok && logged - copied > kBEHIND_FRAMES ? kBEHIND_INTERVAL : kINTERVAL;
        lock.lock();
    }
}

}  // namespace backend
