// storypack: the content compiler. check SRC | build SRC --out DIR [--version N] | sheet SRC --out DIR |
// graph SRC OUT
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/storypack/commands.h"

namespace {

// Returns 2, which sets a wrong command line apart from the 1 that a failed graph run returns.
int usage() {
    std::fprintf(stderr,
                 "usage: storypack check SRC\n"
                 "       storypack build SRC --out DIR [--version N]\n"
                 "       storypack sheet SRC --out DIR\n"
                 "       storypack graph SRC OUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Leaves out the program name, so args[0] is the command and args[1] the source folder.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2)
        return usage();
    storypack::CommandOptions options;
    options.m_Source = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) {
        // An option given last without a value fails the size test and ends in usage(). The ++i
        // consumes the value.
        if (args[i] == "--out" && i + 1 < args.size()) {
            options.m_Out = args[++i];
        } else if (args[i] == "--version" && i + 1 < args.size()) {
            char* end = nullptr;
            long v = std::strtol(args[++i].c_str(), &end, 10);
            // Text left after the digits, as in "12x", is refused, and the upper bound keeps the
            // cast to int in range.
            if (!end || *end != '\0' || v < 0 || v > 1000000) {
                std::fprintf(stderr, "storypack: --version needs a whole number >= 0\n");
                return 2;
            }
            options.m_Version = static_cast<int>(v);
        } else if (args[0] == "graph" && options.m_Out.empty() && args[i].rfind("--", 0) != 0) {
            // For graph, the first bare argument is the output folder; a second one finds m_Out
            // filled and falls through to usage().
            options.m_Out = args[i];
        } else {
            return usage();
        }
    }
    const std::string& command = args[0];
    if (command == "check")
        return storypack::runCheck(options);
    // Unlike check, the other commands write files, so they need an output folder.
    if (command == "build")
        return options.m_Out.empty() ? usage() : storypack::runBuild(options);
    if (command == "sheet")
        return options.m_Out.empty() ? usage() : storypack::runSheet(options);
    if (command == "graph")
        return options.m_Out.empty() ? usage() : storypack::runGraph(options);
    return usage();
}
