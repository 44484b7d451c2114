#pragma once
// The coverage report: per episode the rows shown of its rows and the options taken of its options, the
// endings reached, and every row, option, episode or ending never reached with the reason (a condition that
// never held, a row no path reaches).
#include <string>
#include <vector>

#include "app/coverage/coverage_model.h"
#include "app/coverage/coverage_record.h"

namespace Coverage {

struct Missing {
    int m_Episode = 0;
    std::string m_What;    // "row 12", "option 10112", "episode", "ending"
    std::string m_Reason;  // "unreachable row (no path from the first row)", "condition never true (...)"
};

struct Report {
    std::string m_Text;
    std::vector<Missing> m_Missing;
    int m_Endings = 0;
    int m_EndingsReached = 0;
    bool Complete() const { return m_Missing.empty(); }
};

// `seconds` and `frames`: how long the run took.
Report BuildReport(const PackModel& pack, const RunRecord& record, double seconds, int frames);

}  // namespace Coverage
