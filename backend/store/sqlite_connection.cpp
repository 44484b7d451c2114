/*
 * Caches statements so that each SQL literal is parsed once per connection, and turns SQLite
 * result codes into a logged error plus a null, false or code for the caller.
 */
#include "backend/store/sqlite_connection.h"

#include "engine/core/log.h"

namespace backend {

SqliteConnection::~SqliteConnection() {
    // Finalized before the close: sqlite3_close refuses with SQLITE_BUSY while statements remain,
    // leaving the connection open.
    for (auto& [sql, stmt] : m_Statements)
        sqlite3_finalize(stmt);
    sqlite3_close(m_Db);
}

sqlite3_stmt* SqliteConnection::prepared(const char* sql) {
    if (auto it = m_Statements.find(sql); it != m_Statements.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(m_Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        engine::logError(std::string("sqlite prepare failed: ") + sqlite3_errmsg(m_Db));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    m_Statements.emplace(sql, stmt);
    return stmt;
}

bool SqliteConnection::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        engine::logError(std::string("sqlite: ") + (error ? error : "failed") + " (" + sql + ")");
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool SqliteConnection::run(const char* sql) {
    sqlite3_stmt* stmt = prepared(sql);
    if (!stmt)
        return false;
    const int rc = sqlite3_step(stmt);
    // Reset on every outcome, so the cached statement can run again and a returned row doesn't
    // hold its read open; rc keeps the step's result.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        engine::logError(std::string("sqlite: ") + sqlite3_errmsg(m_Db) + " (" + sql + ")");
        return false;
    }
    return true;
}

int Statement::step() {
    // A failed prepare surfaces here, since bind silently skips a null statement.
    if (!m_Stmt)
        return SQLITE_ERROR;
    int rc = sqlite3_step(m_Stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        engine::logError(std::string("sqlite statement failed: ") + sqlite3_errmsg(m_Db));
    return rc;
}

}  // namespace backend
