#pragma once
// Draws: weighted by the tables' PROB (what the odds popup shows), uniform for the mission rotation.
#include <random>
#include <vector>

#include "backend/rules/tables.h"

namespace backend {

// Index of the drawn entry; weights below 0 count as 0; all 0 = uniform; empty = -1.
int weightedPick(const std::vector<ProbItem>& entries, std::mt19937_64& rng);
// A mission index other than `exclude` (the only one when the table has one row; 0 when empty).
int pickMission(const Tables& tables, int exclude, std::mt19937_64& rng);

}  // namespace backend
