/*
 * Turns a finished run into a report file, a summary on stderr and an exit code. An unwritable
 * file takes precedence over the coverage result.
 */
#include "app/coverage/coverage_finish.h"

#include <cstdio>
#include <fstream>

#include "app/coverage/coverage_run.h"

namespace Coverage {

std::string ServerConfigFile() {
    return STORYGAME_COVERAGE_CONFIG;
}

int FinishRun(CoverageRun& run, const std::string& path, double seconds, int frames) {
    const Report report = run.MakeReport(seconds, frames);
    std::ofstream file(path, std::ios::trunc);
    file << report.m_Text;
    // Closing flushes the buffered text, so a failure on the last write shows in the test below as
    // well as a failed open.
    file.close();
    if (!file) {
        std::fprintf(stderr, "storygame: cannot write the coverage report %s\n", path.c_str());
        return 1;
    }
    std::fprintf(stderr,
                 "storygame: coverage after %d rounds in %.1f s: endings %d of %d, %zu never reached (%s)\n",
                 run.Record().m_Rounds, seconds, report.m_EndingsReached, report.m_Endings,
                 report.m_Missing.size(), path.c_str());
    for (const Missing& missing : report.m_Missing)
        std::fprintf(stderr, "  never reached: episode %d %s: %s\n", missing.m_Episode,
                     missing.m_What.c_str(), missing.m_Reason.c_str());
    // Anything in m_Missing gives 6, including rows no path can reach.
    return report.Complete() ? 0 : 6;
}

}  // namespace Coverage
