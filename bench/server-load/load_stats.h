#pragma once
// Latency samples per function name, merged from every player thread, and the report table.
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

class LoadStats {
public:
    void add(const std::string& name, int64_t micros, bool ok);
    void merge(const LoadStats& other);
    // One line per name: calls, failures, calls/s over `seconds`, p50 and p99 in milliseconds.
    void print(std::ostream& out, double seconds) const;

    struct Summary {
        int64_t m_Calls = 0;
        int64_t m_Failures = 0;
        double m_P50Ms = 0;
        double m_P99Ms = 0;
    };
    // Every sample whose name passes `keep`, pooled.
    template <class Keep>
    Summary summary(Keep keep) const {
        std::vector<int64_t> pooled;
        Summary out;
        for (const auto& [name, s] : m_ByName)
            if (keep(name)) {
                pooled.insert(pooled.end(), s.m_Micros.begin(), s.m_Micros.end());
                out.m_Failures += s.m_Failures;
            }
        return finish(std::move(pooled), out);
    }

private:
    static Summary finish(std::vector<int64_t> pooled, Summary out);
    struct Samples {
        std::vector<int64_t> m_Micros;
        int64_t m_Failures = 0;
    };
    std::map<std::string, Samples> m_ByName;
};

}  // namespace bench
