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

private:
    struct Samples {
        std::vector<int64_t> m_Micros;
        int64_t m_Failures = 0;
    };
    std::map<std::string, Samples> m_ByName;
};

}  // namespace bench
