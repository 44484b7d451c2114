#include "backend/store/sqlite_answer_pruner.h"

#include <pthread.h>

#include <chrono>

#include "backend/store/sqlite_group_commit.h"
#include "backend/store/sqlite_transaction.h"

namespace backend {
namespace {

constexpr auto kINTERVAL = std::chrono::seconds(10);
// A pass deletes at most this many rows (it shares a batch with the calls and holds them meanwhile); while
// passes come back full, the next follows after kBEHIND_INTERVAL.
constexpr int kPASS_ROWS = 500;
constexpr auto kBEHIND_INTERVAL = std::chrono::milliseconds(20);

}  // namespace

SqliteAnswerPruner::SqliteAnswerPruner(SqliteGroupCommit& writer)
    : m_Writer(writer), m_Thread([this] { run(); }) {}

SqliteAnswerPruner::~SqliteAnswerPruner() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void SqliteAnswerPruner::run() {
    pthread_setname_np(pthread_self(), "sqlite-pruner");
    std::unique_lock lock(m_Mutex);
    auto interval = std::chrono::steady_clock::duration(kINTERVAL);
    while (!m_Wake.wait_for(lock, interval, [&] { return m_Stopping; })) {
        lock.unlock();
        int deleted = 0;
        m_Writer.submit([&](UserTransaction& tx) {
            auto rows = static_cast<SqliteTransaction&>(tx).pruneAnswers(kPASS_ROWS);
            deleted = rows.value_or(0);
            if (!rows)
                return WriteOutcome::Failed;
            return deleted > 0 ? WriteOutcome::Committed : WriteOutcome::RolledBack;
        });
        interval = deleted >= kPASS_ROWS ? std::chrono::steady_clock::duration(kBEHIND_INTERVAL)
                                         : std::chrono::steady_clock::duration(kINTERVAL);
        lock.lock();
    }
}

}  // namespace backend
