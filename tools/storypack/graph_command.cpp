// storypack graph: the direction sequence and every episode's branches as Graphviz DOT, rendered to SVG
// when `dot` is installed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "tools/storypack/check/check_context.h"
#include "tools/storypack/commands.h"
#include "tools/storypack/run_tool.h"
#include "tools/storypack/source_tree.h"
#include "tools/storypack/story_graph.h"

namespace storypack {

namespace {

namespace fs = std::filesystem;

// Prints the problems in sorted order, then the count, and returns 1 so that callers can return
// its result as the exit code.
int fail(const Problems& problems) {
    for (const auto& p : problems.sorted())
        std::fprintf(stderr, "%s\n", p.line().c_str());
    std::fprintf(stderr, "storypack: graph failed with %zu problem%s\n", problems.size(),
                 problems.size() == 1 ? "" : "s");
    return 1;
}

bool writeText(const fs::path& path, const std::string& text, Problems& problems) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so the stream test below also catches a write that fails
    // only at the end.
    out.close();
    if (!out) {
        problems.add(path.string(), "", "could not be written");
        return false;
    }
    return true;
}

}  // namespace

// Works in stages and stops after any stage that leaves problems: read the source, check the
// syntax, collect the scripts, write the DOT files, render the SVG files. Within a stage it
// carries on, so one run reports several problems.
int runGraph(const CommandOptions& options) {
    Problems problems;
    auto pack = readPackSource(options.m_Source, options.m_Source, problems);
    if (!pack || !problems.empty())
        return fail(problems);
    if (!checkJsonSyntax(*pack, problems))
        return fail(problems);

    CheckContext ctx(*pack, problems);
    const Value& directions = ctx.table("Scripts/DIRECTION_SEQ");
    const Value& select = ctx.table("Scripts/SELECT");
    // Keyed by file name, so an episode named by several direction rows is loaded into the map
    // once, and the files are written in name order.
    std::map<std::string, Value> scripts;
    for (const Value& d : directions) {
        auto it = d.find("DIRECTION_FILE");
        if (it == d.end() || !it->is_string() || it->get<std::string>().empty()) {
            problems.add(ctx.tableFile("Scripts/DIRECTION_SEQ"), CheckContext::rowPlace(0, d),
                         "DIRECTION_FILE is missing");
            continue;
        }
        const std::string file = it->get<std::string>();
        scripts.emplace(file, ctx.table("Scripts/Story/" + file));
    }
    // Nothing has been created on disk up to here, so a faulty source leaves the output folder as
    // it was.
    if (!problems.empty())
        return fail(problems);

    const fs::path out = options.m_Out;
    std::error_code ec;
    // Creates the output folder as well as episodes. A folder that already exists is not an error.
    fs::create_directories(out / "episodes", ec);
    if (ec) {
        problems.add(out.string(), "", "could not be created: " + ec.message());
        return fail(problems);
    }
    std::vector<fs::path> written;
    if (writeText(out / "story.dot", writeDot(storyLineGraph(directions, scripts)), problems))
        written.push_back(out / "story.dot");
    for (const auto& [file, rows] : scripts) {
        fs::path path = out / "episodes" / (file + ".dot");
        if (writeText(path, writeDot(episodeGraph(file, rows, select)), problems))
            written.push_back(path);
    }
    if (!problems.empty())
        return fail(problems);

    // A missing Graphviz is not a failure: the DOT files stay and the exit code is 0.
    if (!toolAvailable("dot")) {
        std::printf("storypack: wrote %zu DOT files to %s; SVG skipped: Graphviz 'dot' is not installed\n",
                    written.size(), out.string().c_str());
        return 0;
    }
    for (const fs::path& dot : written) {
        // Works on a copy because replace_extension changes the path in place. Only the last
        // extension is swapped: "ep.1.dot" becomes "ep.1.svg".
        fs::path svg = fs::path(dot).replace_extension(".svg");
        ToolResult result = runTool({"dot", "-Tsvg", dot.string(), "-o", svg.string()});
        if (!result.ok())
            problems.add(dot.string(), "", result.describe("dot"));
    }
    if (!problems.empty())
        return fail(problems);
    std::printf("storypack: wrote %zu DOT files and their SVG to %s\n", written.size(), out.string().c_str());
    return 0;
}

}  // namespace storypack
