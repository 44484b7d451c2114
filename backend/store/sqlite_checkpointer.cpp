#include "backend/store/sqlite_checkpointer.h"

#include <chrono>

namespace backend {
namespace {

constexpr auto kINTERVAL = std::chrono::milliseconds(50);

}  // namespace

SqliteCheckpointer::SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection)
    : m_Connection(std::move(connection)), m_Thread([this] { run(); }) {}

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
    while (!m_Wake.wait_for(lock, kINTERVAL, [&] { return m_Stopping; })) {
        lock.unlock();
        // PASSIVE never waits for the writer or readers; what it cannot copy now it copies next time.
        sqlite3_wal_checkpoint_v2(m_Connection->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
}

}  // namespace backend
