/*
 * Keeps the raw call times under each name and gets percentiles by sorting them. Because samples
 * are not reduced early, merging the objects of several threads gives exact percentiles. No method
 * locks, so a thread needs its own object until the merge.
 */
#include "bench/server-load/load_stats.h"

#include <algorithm>
#include <cstdio>

namespace bench {

void LoadStats::add(const std::string& name, int64_t micros, bool ok) {
    Samples& s = m_ByName[name];
    s.m_Micros.push_back(micros);
    if (!ok)
        ++s.m_Failures;
}

void LoadStats::merge(const LoadStats& other) {
    for (const auto& [name, s] : other.m_ByName) {
        Samples& mine = m_ByName[name];
        mine.m_Micros.insert(mine.m_Micros.end(), s.m_Micros.begin(), s.m_Micros.end());
        mine.m_Failures += s.m_Failures;
    }
}

// The failures are already summed by summary when out arrives here.
LoadStats::Summary LoadStats::finish(std::vector<int64_t> pooled, Summary out) {
    std::sort(pooled.begin(), pooled.end());
    out.m_Calls = static_cast<int64_t>(pooled.size());
    if (!pooled.empty()) {
        // The index is rounded down: with 200 samples 0.99 * 199 = 197.01 picks index 197, the
        // third largest. Dividing by 1000 turns microseconds into milliseconds.
        out.m_P50Ms = pooled[static_cast<size_t>(0.5 * (pooled.size() - 1))] / 1000.0;
        out.m_P99Ms = pooled[static_cast<size_t>(0.99 * (pooled.size() - 1))] / 1000.0;
    }
    return out;
}

void LoadStats::print(std::ostream& out, double seconds) const {
    char line[160];
    std::snprintf(line, sizeof line, "%-22s %9s %8s %10s %9s %9s\n", "function", "calls", "failed", "calls/s",
                  "p50 ms", "p99 ms");
    out << line;
    for (const auto& [name, s] : m_ByName) {
        std::vector<int64_t> sorted = s.m_Micros;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) {
            return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(q * (sorted.size() - 1))] / 1000.0;
        };
        std::snprintf(line, sizeof line, "%-22s %9zu %8lld %10.0f %9.2f %9.2f\n", name.c_str(), sorted.size(),
                      static_cast<long long>(s.m_Failures), sorted.size() / seconds, at(0.5), at(0.99));
        out << line;
    }
}

}  // namespace bench
