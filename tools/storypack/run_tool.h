#pragma once
// Runs an outside program as a child process with an argument vector (never through a shell).
#include <string>
#include <vector>

namespace storypack {

struct ToolResult {
    bool m_Started = false;  // false: the program is not installed or could not start
    int m_ExitCode = -1;
    std::string m_Errors;  // the tail of what it wrote to stderr

    bool ok() const { return m_Started && m_ExitCode == 0; }
    std::string describe(const std::string& program) const;
};

ToolResult runTool(const std::vector<std::string>& argv);
bool toolAvailable(const std::string& program);

}  // namespace storypack
