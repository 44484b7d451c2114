#pragma once
// PostgreSQL's own part of the schema: the functions that let a call's writes travel in one statement.
#include <string>
#include <vector>

namespace backend {

// Run after schemaStatements() on every migration (CREATE OR REPLACE: safe to repeat).
std::vector<std::string> postgresFunctionStatements();

}  // namespace backend
