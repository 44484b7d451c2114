#pragma once
// The end of a coverage run: the report written to its file and a summary on the terminal.
#include <string>

class CoverageRun;

namespace Coverage {

// The embedded server's settings for a coverage run (documented in app/coverage/README.md).
std::string ServerConfigFile();
// Writes the report; returns the run's exit code: 0 when everything was reached, 6 when something was not,
// 1 when the file could not be written.
int FinishRun(CoverageRun& run, const std::string& path, double seconds, int frames);

}  // namespace Coverage
