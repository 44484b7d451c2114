#include "backend/store/sqlite_store.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "backend/store/buffered_transaction.h"
#include "backend/store/player_turns.h"
#include "backend/store/schema.h"
#include "backend/store/sqlite_answer_pruner.h"
#include "backend/store/sqlite_checkpointer.h"
#include "backend/store/sqlite_gathering_vfs.h"
#include "backend/store/sqlite_group_commit.h"
#include "backend/store/sqlite_transaction.h"
#include "engine/core/log.h"

namespace backend {
namespace {

// A call whose snapshot keeps going stale (another account's transaction keeps changing its row) gives up.
constexpr int kATTEMPTS = 5;

// SQLite counts every allocation under one process-wide mutex unless told not to; with a reader connection
// per worker that mutex became the lock every call (and the one writer) queued on. The library is set up
// once, before its first connection.
void configureLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK)
            engine::logInfo("sqlite: already initialised; allocations stay counted");
    });
}

std::unique_ptr<SqliteConnection> openConnection(const std::string& path, int busyTimeoutMs, bool writer) {
    configureLibrary();
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    // The connections that write gather each commit's frames into one write (a "vfs=" in the address
    // still chooses the VFS itself).
    const std::string vfs = writer ? gatheringVfs() : std::string();
    if (sqlite3_open_v2(path.c_str(), &db, flags, vfs.empty() ? nullptr : vfs.c_str()) != SQLITE_OK) {
        engine::logError("cannot open the sqlite database " + path + ": " +
                         (db ? sqlite3_errmsg(db) : "no memory"));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    auto connection = std::make_unique<SqliteConnection>(db);
    // WAL keeps readers and the writer apart. synchronous=NORMAL: a commit writes the log without syncing
    // it; the writer's sync thread (SqliteWalSyncer) syncs it before any call of the batch is answered. A
    // checkpoint still syncs the log before it copies frames into the database file (and the database once
    // it reached the end of the log), so no frame that is not durable is ever copied back.
    // The checkpoints run on a connection of their own (SqliteCheckpointer), not inside the writer's commits.
    // The one writer keeps 64 MiB of pages (the default 2 MiB made it read most rows back from the file);
    // Readers do not map the file: a reader drops its whole mapping at the start of every read after a
    // commit, and each such unmapping stopped every core running the server to flush its address cache
    // (with the file mapped, the server spent about 1.7 times the CPU per call at 128 players).
    // Each call's savepoint keeps the pages it first changes in a statement journal: in memory, not in
    // a temporary file (a write system call per page on the writer thread).
    const char* writerPragmas[] = {"PRAGMA journal_mode=WAL",  "PRAGMA synchronous=NORMAL",
                                   "PRAGMA foreign_keys=ON",   "PRAGMA wal_autocheckpoint=0",
                                   "PRAGMA cache_size=-65536", "PRAGMA temp_store=MEMORY"};
    const char* readerPragmas[] = {"PRAGMA query_only=ON", "PRAGMA foreign_keys=ON", "PRAGMA mmap_size=0"};
    for (const char* pragma :
         writer ? std::vector<const char*>(std::begin(writerPragmas), std::end(writerPragmas))
                : std::vector<const char*>(std::begin(readerPragmas), std::end(readerPragmas)))
        if (!connection->exec(pragma))
            return nullptr;
    return connection;
}

class SqliteStore final : public Store {
public:
    SqliteStore(std::string path, int busyTimeoutMs, int readers)
        : m_Path(std::move(path)), m_BusyTimeoutMs(busyTimeoutMs), m_MaxReaders(std::max(1, readers)) {}

    bool start() {
        auto writer = openConnection(m_Path, m_BusyTimeoutMs, true);
        if (!writer)
            return false;
        m_Writer = std::make_unique<SqliteGroupCommit>(std::move(writer));
        auto checkpoints = openConnection(m_Path, m_BusyTimeoutMs, true);
        if (!checkpoints)
            return false;
        m_Checkpointer = std::make_unique<SqliteCheckpointer>(std::move(checkpoints), *m_Writer);
        m_Pruner = std::make_unique<SqliteAnswerPruner>(*m_Writer);
        return true;
    }

    bool migrate() override {
        auto outcome = m_Writer->submit([](UserTransaction& tx) {
            auto& sql = static_cast<SqliteTransaction&>(tx);
            for (const auto& statement :
                 schemaStatements("INTEGER", "INTEGER PRIMARY KEY AUTOINCREMENT", AnswerPruning::ByAge))
                if (!sql.exec(statement))
                    return WriteOutcome::Failed;
            // Files before version 3 pruned each player's answers on its writes, by this index.
            bool ok = sql.exec("DROP INDEX IF EXISTS answers_created") &&
                      sql.exec("DELETE FROM schema_version") &&
                      sql.exec("INSERT INTO schema_version (version) VALUES (" +
                               std::to_string(kSQLITE_SCHEMA_VERSION) + ")");
            return ok ? WriteOutcome::Committed : WriteOutcome::Failed;
        });
        return outcome == WriteOutcome::Committed;
    }

    bool transact(const std::function<TxResult(UserTransaction&)>& body) override {
        auto outcome = m_Writer->submit([&](UserTransaction& tx) {
            return body(tx) == TxResult::Commit ? WriteOutcome::Committed : WriteOutcome::RolledBack;
        });
        return outcome == WriteOutcome::Committed || outcome == WriteOutcome::RolledBack;
    }

    bool transactUser(const std::string& uid,
                      const std::function<TxResult(UserTransaction&)>& body) override {
        PlayerTurns::Turn turn = m_Turns.enter(uid);
        turn.wait();
        for (int attempt = 0; attempt < kATTEMPTS; ++attempt) {
            auto reader = acquireReader();
            if (!reader)
                return false;
            std::optional<BufferedTransaction> buffered;
            TxResult result = TxResult::Rollback;
            bool ok = onSnapshot(*reader, [&](UserTransaction& snapshot) {
                buffered.emplace(snapshot);
                result = body(*buffered);
                return !buffered->failed();
            });
            releaseReader(std::move(reader));
            if (!ok)
                return false;
            if (result == TxResult::Rollback || buffered->empty())
                return true;
            auto outcome = m_Writer->submit([&](UserTransaction& writer) {
                switch (buffered->apply(writer)) {
                    case ApplyResult::Applied:
                        return WriteOutcome::Committed;
                    case ApplyResult::Conflict:
                        return WriteOutcome::Conflict;
                    case ApplyResult::Failed:
                        break;
                }
                return WriteOutcome::Failed;
            });
            if (outcome == WriteOutcome::Committed)
                return true;
            if (outcome != WriteOutcome::Conflict)
                return false;
        }
        engine::logError("sqlite: a call of one player kept meeting changes of its row; given up");
        return false;
    }

    bool read(const std::function<void(UserTransaction&)>& body) override {
        auto reader = acquireReader();
        if (!reader)
            return false;
        bool ok = onSnapshot(*reader, [&](UserTransaction& tx) {
            body(tx);
            return !tx.failed();
        });
        releaseReader(std::move(reader));
        return ok;
    }

    std::string kind() const override { return "sqlite"; }

private:
    // One read transaction: every read of `body` sees the same committed state.
    template <class Body>
    bool onSnapshot(SqliteConnection& reader, Body&& body) {
        if (!reader.run("BEGIN"))
            return false;
        SqliteTransaction tx(reader);
        bool ok = false;
        try {
            ok = body(tx);
        } catch (const std::exception& e) {
            engine::logError(std::string("transaction body failed: ") + e.what());
        }
        reader.run("ROLLBACK");
        return ok;
    }

    std::unique_ptr<SqliteConnection> acquireReader() {
        {
            std::unique_lock lock(m_ReaderMutex);
            m_ReaderFree.wait(lock, [&] { return !m_Idle.empty() || m_Open < m_MaxReaders; });
            if (!m_Idle.empty()) {
                auto reader = std::move(m_Idle.back());
                m_Idle.pop_back();
                return reader;
            }
            ++m_Open;
        }
        auto reader = openConnection(m_Path, m_BusyTimeoutMs, false);
        if (!reader) {
            std::lock_guard lock(m_ReaderMutex);
            --m_Open;
            m_ReaderFree.notify_one();
        }
        return reader;
    }

    void releaseReader(std::unique_ptr<SqliteConnection> reader) {
        std::lock_guard lock(m_ReaderMutex);
        m_Idle.push_back(std::move(reader));
        m_ReaderFree.notify_one();
    }

    const std::string m_Path;
    const int m_BusyTimeoutMs;
    const int m_MaxReaders;
    std::unique_ptr<SqliteGroupCommit> m_Writer;
    std::unique_ptr<SqliteCheckpointer> m_Checkpointer;
    std::unique_ptr<SqliteAnswerPruner> m_Pruner;
    PlayerTurns m_Turns;
    std::mutex m_ReaderMutex;
    std::condition_variable m_ReaderFree;
    std::vector<std::unique_ptr<SqliteConnection>> m_Idle;
    int m_Open = 0;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path, int busyTimeoutMs, int readers) {
    auto store = std::make_unique<SqliteStore>(path, busyTimeoutMs, readers);
    if (!store->start())
        return nullptr;
    return store;
}

}  // namespace backend
