#pragma once
// The schema, shared by both databases (only the column types differ).
#include <string>
#include <vector>

namespace backend {

// Statements of the current schema; `bigint` and `serial` name the dialect's types.
std::vector<std::string> schemaStatements(const std::string& bigint, const std::string& serialKey);

inline constexpr int kSCHEMA_VERSION = 2;  // 2: the answers index by (uid, created)

}  // namespace backend
