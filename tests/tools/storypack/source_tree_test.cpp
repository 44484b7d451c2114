/*
 * Runs the reading and checking of a whole content tree on throwaway copies of a good fixture,
 * each spoiled in a known way. The problems found are compared as a complete sorted list, so an
 * extra message fails a test just as a missing one does. One test plants symbolic links that leave
 * the tree, loop or stay inside; the other breaks JSON files.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "tools/storypack/commands.h"

using namespace storypack;
namespace fs = std::filesystem;

namespace {

const std::string S = "bundles/scripts/Scripts/";

// Returns the problem lines with the root folder and the slash after it cut off, because the
// copy's location differs between runs. This relies on the lines starting with the root path.
std::vector<std::string> problemLines(const FixtureCopy& fx) {
    Problems problems;
    CommandOptions options;
    options.m_Source = fx.root().string();
    readAndCheck(options, problems);
    std::vector<std::string> lines;
    for (const auto& p : problems.sorted())
        lines.push_back(p.line().substr(fx.root().string().size() + 1));  // relative to the tree
    return lines;
}

// One planted link and the full list of lines it must cause; an empty list means that the link is
// accepted. {base} stands for the copy's parent folder, known only at run time.
struct LinkCase {
    const char* m_Name;
    std::function<void(const FixtureCopy&)> m_Plant;
    std::vector<std::string> m_Expected;
};

}  // namespace

TEST(StorypackTree, LinksThatLeaveTheTreeAreRefusedWithTheirPath) {
    const LinkCase cases[] = {
        {"file link to a file outside",
         [](const FixtureCopy& fx) { fs::create_symlink(fx.base() / "secret", fx.root() / S / "LEAK.json"); },
         {S + "LEAK.json: is a link to '{base}/secret', outside the content tree; refused"}},
        {"relative link climbing out",
         [](const FixtureCopy& fx) { fs::create_symlink("../../../../secret", fx.root() / S / "UP.json"); },
         {S + "UP.json: is a link to '{base}/secret', outside the content tree; refused"}},
        {"folder link to a folder outside",
         [](const FixtureCopy& fx) {
             fs::create_symlink(fx.base() / "outside", fx.root() / "bundles/bg/Host");
         },
         {"bundles/bg/Host: is a link to '{base}/outside', outside the content tree; refused"}},
        {"folder link to a folder that holds it",
         [](const FixtureCopy& fx) { fs::create_symlink("..", fx.root() / "bundles/bg/Loop"); },
         {"bundles/bg/Loop: is a link to the folder 'bundles' that holds it; refused"}},
        {"link inside the tree is kept",
         [](const FixtureCopy& fx) {
             // A relative target is resolved from the folder that holds the link, so from Review
             // this reaches Scripts/SELECT.json.
             fs::create_symlink("../SELECT.json", fx.root() / S / "Review/SELECT_COPY.json");
         },
         {}},
    };
    for (const auto& c : cases) {
        // A new copy for each case keeps the links of one case out of the next.
        FixtureCopy fx("good");
        fx.writeText("../secret", "root:x:0:0:root:/root:/bin/bash\n");
        fs::create_directories(fx.base() / "outside");
        c.m_Plant(fx);
        std::vector<std::string> expected;
        // The messages show resolved targets, so the base is resolved too; a temporary folder may
        // itself be reached through a link.
        const std::string base = fs::canonical(fx.base()).string();
        for (std::string line : c.m_Expected) {
            // 6 is the length of "{base}".
            if (auto at = line.find("{base}"); at != std::string::npos)
                line.replace(at, 6, base);
            expected.push_back(line);
        }
        EXPECT_EQ(problemLines(fx), expected) << c.m_Name;
    }
}

TEST(StorypackTree, AJsonSyntaxErrorIsReportedAloneWithLineAndColumn) {
    FixtureCopy fx("good");
    // SELECT.json feeds the choice checks of every script: broken, it must not bring their faults along.
    fx.writeText(S + "SELECT.json", "[\n {\n  \"GROUP_CODE\": 1001,\n  \"SELECT_INDEX\" 10011\n }\n]\n");
    fx.writeText("bundles/sfx/Sounds/SFX/BELL.sound.json", "{\"format\": \"ogg\",}");
    // Both columns point at the unexpected token. In SELECT.json, two spaces, the 14 characters of
    // the quoted key and one more space put the number at column 18; in the bell recipe the
    // closing brace is the 18th character.
    EXPECT_EQ(
        problemLines(fx),
        (std::vector<std::string>{
            "bundles/scripts/Scripts/SELECT.json: line 4, column 18: is not valid JSON: syntax error while "
            "parsing object separator - unexpected number literal; expected ':'",
            "bundles/sfx/Sounds/SFX/BELL.sound.json: line 1, column 18: is not valid JSON: syntax error "
            "while parsing object key - unexpected '}'; expected string literal"}));
}
