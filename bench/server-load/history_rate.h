#pragma once
// The write rate of an account with a long stored history against a fresh account's, on one database.
#include <ostream>
#include <string>

namespace bench {

// Stores `answers` answers of one account, then times the same writes (record, answer, audit line) for it
// and for a fresh account, and prints both rates and their ratio. False when the store failed.
bool runHistoryRate(const std::string& database, int answers, std::ostream& out);

}  // namespace bench
