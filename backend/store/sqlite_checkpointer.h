#pragma once
// Copies the WAL back into the database file on its own connection and thread, every few milliseconds, so
// the writer's commits never pay for a checkpoint (the writer's automatic checkpoints are off). A checkpoint
// that could not sync fails the store; once the store has failed, nothing is copied any more.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "backend/store/sqlite_connection.h"

namespace backend {

class SqliteGroupCommit;

class SqliteCheckpointer {
public:
    // `writer` learns after each checkpoint how many frames of the log are in the database file now.
    SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection, SqliteGroupCommit& writer);
    ~SqliteCheckpointer();

private:
    void run();

    std::unique_ptr<SqliteConnection> m_Connection;
    SqliteGroupCommit& m_Writer;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    std::thread m_Thread;
};

}  // namespace backend
