#pragma once
// One SQLite connection with its prepared statements kept for reuse, and a statement borrowed from it.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace backend {

class SqliteConnection {
public:
    explicit SqliteConnection(sqlite3* db) : m_Db(db) {}
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* db() const { return m_Db; }
    // The prepared form of `sql` (a literal: its address is the key); null and a log line on failure.
    sqlite3_stmt* prepared(const char* sql);
    // Runs statements without results; false and a log line on failure.
    bool exec(const char* sql);
    // Runs one statement without parameters or results, kept prepared (a literal, like `prepared`): the
    // transaction and savepoint statements every call runs, parsed once.
    bool run(const char* sql);

    // The newest time an answer was stored with on this connection (its writer's clock), 0 before any: the
    // age pruning measures from it, so a server whose clock is not the machine's prunes by its own.
    void noteAnswerTime(int64_t created) { m_NewestAnswer = std::max(m_NewestAnswer, created); }
    int64_t newestAnswerTime() const { return m_NewestAnswer; }

private:
    sqlite3* m_Db;
    std::unordered_map<const char*, sqlite3_stmt*> m_Statements;
    int64_t m_NewestAnswer = 0;
};

// A cached statement with positional parameters; reset for its next use when it goes out of scope.
class Statement {
public:
    Statement(SqliteConnection& connection, const char* sql)
        : m_Db(connection.db()), m_Stmt(connection.prepared(sql)) {}
    ~Statement() {
        if (m_Stmt) {
            sqlite3_reset(m_Stmt);
            sqlite3_clear_bindings(m_Stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The text is not copied: it must stay alive and unchanged until this statement goes out of scope (the
    // records and answers bound on the writer are kilobytes each, copied once more per call otherwise).
    Statement& bind(std::string_view text) {
        if (m_Stmt)
            sqlite3_bind_text(m_Stmt, ++m_Next, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    Statement& bind(int64_t value) {
        if (m_Stmt)
            sqlite3_bind_int64(m_Stmt, ++m_Next, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE, or an error code (logged).
    int step();
    std::string text(int column) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_Stmt, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_Stmt, column))) : std::string();
    }
    int64_t integer(int column) const { return sqlite3_column_int64(m_Stmt, column); }

private:
    sqlite3* m_Db;
    sqlite3_stmt* m_Stmt;
    int m_Next = 0;
};

}  // namespace backend
