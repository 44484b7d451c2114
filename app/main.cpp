/*
 * Turns argv into a run: a parse failure prints the reason and the usage to stderr and exits 2,
 * help exits 0, otherwise RunGame's result is returned.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_run.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "storygame: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (options->m_Help) {
        std::printf("%s", UsageText().c_str());
        return 0;
    }
    return RunGame(*options);
}
