#pragma once
// One SQLite connection with its prepared statements kept for reuse, and a statement borrowed from it.
#include <sqlite3.h>

#include <cstdint>
#include <string>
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

private:
    sqlite3* m_Db;
    std::unordered_map<const char*, sqlite3_stmt*> m_Statements;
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

    Statement& bind(const std::string& text) {
        if (m_Stmt)
            sqlite3_bind_text(m_Stmt, ++m_Next, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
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
