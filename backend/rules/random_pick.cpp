/*
 * Draws from a generator the caller passes in, so a seeded one repeats its sequence. Both
 * functions answer without drawing when there is nothing to choose from.
 */
#include "backend/rules/random_pick.h"

namespace backend {

int weightedPick(const std::vector<ProbItem>& entries, std::mt19937_64& rng) {
    if (entries.empty())
        return -1;
    int64_t total = 0;
    for (const auto& e : entries)
        total += e.m_Prob > 0 ? e.m_Prob : 0;
    if (total == 0)
        return static_cast<int>(std::uniform_int_distribution<size_t>(0, entries.size() - 1)(rng));
    int64_t r = std::uniform_int_distribution<int64_t>(0, total - 1)(rng);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Each weight is taken off until r turns negative. With weights 50, 30, 20 and r = 60, 10
        // is left after the first and -20 after the second, giving index 1; a zero weight can
        // never cause the turn.
        r -= entries[i].m_Prob > 0 ? entries[i].m_Prob : 0;
        if (r < 0)
            return static_cast<int>(i);
    }
    return static_cast<int>(entries.size() - 1);
}

int pickMission(const Tables& tables, int exclude, std::mt19937_64& rng) {
    std::vector<int> candidates;
    for (const auto& m : tables.missions())
        if (m.m_Index != exclude)
            candidates.push_back(m.m_Index);
    if (candidates.empty())
        return tables.missions().empty() ? 0 : tables.missions().front().m_Index;
    return candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(rng)];
}

}  // namespace backend
