#pragma once
// The commands of storypack. Each prints what it found and returns the process exit code.
#include <optional>
#include <string>

#include "tools/storypack/pack_source.h"
#include "tools/storypack/problems.h"

namespace storypack {

struct CommandOptions {
    std::string m_Source;
    std::string m_Out;
    std::optional<int> m_Version;
};

// Reads the source tree and checks it, adding every problem found; nothing when the tree cannot be read.
std::optional<PackSource> readAndCheck(const CommandOptions& options, Problems& problems);

int runCheck(const CommandOptions& options);
int runBuild(const CommandOptions& options);
int runSheet(const CommandOptions& options);
// The direction sequence and each episode's branches as DOT (and SVG when Graphviz is installed).
int runGraph(const CommandOptions& options);

}  // namespace storypack
