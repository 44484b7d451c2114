#pragma once
// The three commands of storypack. Each prints what it found and returns the process exit code.
#include <optional>
#include <string>

namespace storypack {

struct CommandOptions {
    std::string m_Source;
    std::string m_Out;
    std::optional<int> m_Version;
};

int runCheck(const CommandOptions& options);
int runBuild(const CommandOptions& options);
int runSheet(const CommandOptions& options);

}  // namespace storypack
