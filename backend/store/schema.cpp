#include "backend/store/schema.h"

namespace backend {

std::vector<std::string> schemaStatements(const std::string& bigint, const std::string& serialKey,
                                          AnswerPruning pruning) {
    return {
        "CREATE TABLE IF NOT EXISTS schema_version (version " + bigint + " NOT NULL)",
        "CREATE TABLE IF NOT EXISTS users (uid TEXT PRIMARY KEY, record TEXT NOT NULL, server TEXT NOT NULL, "
        "state TEXT NOT NULL, anonymous " +
            bigint + " NOT NULL, created " + bigint + " NOT NULL)",
        "CREATE TABLE IF NOT EXISTS tokens (hash TEXT PRIMARY KEY, uid TEXT NOT NULL, kind TEXT NOT NULL, "
        "family TEXT NOT NULL, expires " +
            bigint + " NOT NULL)",
        "CREATE INDEX IF NOT EXISTS tokens_uid ON tokens (uid)",
        "CREATE INDEX IF NOT EXISTS tokens_family ON tokens (family)",
        "CREATE TABLE IF NOT EXISTS answers (uid TEXT NOT NULL, fingerprint TEXT NOT NULL, created " +
            bigint + " NOT NULL, answer TEXT NOT NULL, PRIMARY KEY (uid, fingerprint))",
        // Found by these indexes, pruning costs the same however long a player's history is. Each is
        // created on the first start of a database made before it existed (an SQLite file then drops the
        // per-player one).
        pruning == AnswerPruning::PerPlayer
            ? "CREATE INDEX IF NOT EXISTS answers_created ON answers (uid, created)"
            : "CREATE INDEX IF NOT EXISTS answers_expiry ON answers (created)",
        "CREATE TABLE IF NOT EXISTS audit (id " + serialKey + ", uid TEXT NOT NULL, dt " + bigint +
            " NOT NULL, op TEXT NOT NULL, detail TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS audit_uid ON audit (uid, dt)",
        "CREATE TABLE IF NOT EXISTS restore_codes (hash TEXT PRIMARY KEY, uid TEXT NOT NULL, expires " +
            bigint + " NOT NULL, used " + bigint + " NOT NULL)",
    };
}

}  // namespace backend
