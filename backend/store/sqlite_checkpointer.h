#pragma once
// Copies the WAL back into the database file on its own connection and thread, every few milliseconds, so
// the writer's commits never pay for a checkpoint (the writer's automatic checkpoints are off).
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "backend/store/sqlite_connection.h"

namespace backend {

class SqliteCheckpointer {
public:
    explicit SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection);
    ~SqliteCheckpointer();

private:
    void run();

    std::unique_ptr<SqliteConnection> m_Connection;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    std::thread m_Thread;
};

}  // namespace backend
