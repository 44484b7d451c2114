/*
 * Runs the check, build and sheet commands: each loads the pack source, gathers faults in one
 * Problems list and turns the outcome into an exit code, 0 for success and 1 for failure. The
 * check and build commands share readAndCheck, and the build starts only when it leaves the list
 * empty. The sheet command reads the source itself and runs checkSources alone. Faults go to
 * stderr, the success line to stdout.
 */
#include "tools/storypack/commands.h"

#include <cstdio>

#include "tools/storypack/check/check.h"
#include "tools/storypack/contact_sheet.h"
#include "tools/storypack/pack_builder.h"
#include "tools/storypack/source_checks.h"
#include "tools/storypack/source_tree.h"

namespace storypack {

namespace {

// Always returns 1, so a command can end with it directly.
int report(const Problems& problems, const char* verb) {
    for (const auto& p : problems.sorted())
        std::fprintf(stderr, "%s\n", p.line().c_str());
    std::fprintf(stderr, "storypack: %s failed with %zu problem%s\n", verb, problems.size(),
                 problems.size() == 1 ? "" : "s");
    return 1;
}

}  // namespace

// A returned pack may still be faulty, so callers must test problems as well as the result.
std::optional<PackSource> readAndCheck(const CommandOptions& options, Problems& problems) {
    auto pack = readPackSource(options.m_Source, options.m_Source, problems);
    if (!pack)
        return std::nullopt;
    // Set before the checks, so that they and the build see the overriding version.
    if (options.m_Version)
        pack->m_Version = *options.m_Version;
    // A file that does not parse would make every check that reads it report a fault of its own; only the
    // syntax errors are listed until they are mended.
    if (!checkJsonSyntax(*pack, problems))
        return pack;
    checkSources(*pack, problems);
    checkPack(*pack, problems);
    return pack;
}

int runCheck(const CommandOptions& options) {
    Problems problems;
    auto pack = readAndCheck(options, problems);
    if (!problems.empty() || !pack)
        return report(problems, "check");
    std::printf("storypack: %s is consistent (%zu sources, %zu bundles)\n", options.m_Source.c_str(),
                pack->m_Items.size(), pack->m_BundleOrder.size());
    return 0;
}

int runBuild(const CommandOptions& options) {
    Problems problems;
    auto pack = readAndCheck(options, problems);
    if (!problems.empty() || !pack)
        return report(problems, "check");
    // The list is empty at this point, so a failed build reports only what buildPack added.
    BuildSummary summary;
    if (!buildPack(*pack, options.m_Out, problems, summary))
        return report(problems, "build");
    std::printf("storypack: built version %d in %s (%zu converted, %zu from cache, %llu bytes of bundles)\n",
                pack->m_Version, summary.m_VersionDir.string().c_str(), summary.m_Converted, summary.m_Reused,
                static_cast<unsigned long long>(summary.m_TotalSize));
    return 0;
}

int runSheet(const CommandOptions& options) {
    Problems problems;
    auto pack = readPackSource(options.m_Source, options.m_Source, problems);
    if (!pack)
        return report(problems, "sheet");
    checkSources(*pack, problems);
    if (!problems.empty())
        return report(problems, "sheet");
    std::size_t sheets = 0;
    if (!writeContactSheets(*pack, options.m_Out, problems, sheets))
        return report(problems, "sheet");
    std::printf("storypack: wrote %zu contact sheets to %s\n", sheets, options.m_Out.c_str());
    return 0;
}

}  // namespace storypack
