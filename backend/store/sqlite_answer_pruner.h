#pragma once
// Deletes the answers past their keep time in small passes handed to the writer, so no call's write pays
// for finding its player's expired answers (and the answers' only index is by age: new answers land at its
// end).
#include <condition_variable>
#include <mutex>
#include <thread>

namespace backend {

class SqliteGroupCommit;

class SqliteAnswerPruner {
public:
    explicit SqliteAnswerPruner(SqliteGroupCommit& writer);
    ~SqliteAnswerPruner();

private:
    void run();

    SqliteGroupCommit& m_Writer;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    std::thread m_Thread;
};

}  // namespace backend
