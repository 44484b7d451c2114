#pragma once
// The schema, shared by both databases (only the column types and how old answers are found differ).
#include <string>
#include <vector>

namespace backend {

// How a database finds the answers past their keep time. PerPlayer: each write prunes its player's own
// (index by uid, created). ByAge: a background pass prunes the oldest of all players (index by created
// alone: every new answer lands at its end, so a batch of calls writes one page of it, not one per player).
enum class AnswerPruning { PerPlayer, ByAge };

// Statements of the current schema; `bigint` and `serial` name the dialect's types.
std::vector<std::string> schemaStatements(const std::string& bigint, const std::string& serialKey,
                                          AnswerPruning pruning = AnswerPruning::PerPlayer);

inline constexpr int kSCHEMA_VERSION = 2;  // 2: the answers index by (uid, created)
// SQLite files: 3 finds old answers by age (answers_expiry in place of answers_created).
inline constexpr int kSQLITE_SCHEMA_VERSION = 3;

}  // namespace backend
