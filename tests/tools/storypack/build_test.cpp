/*
 * Runs the built storypack program as a child process on private copies of the "good" fixture and
 * judges it by its exit code, its error text and the files it leaves behind. The first test reads
 * a finished build back through the engine's own bundle reader, then builds again to compare the
 * results. The others break the input or hide the converters and look for a named error. Output
 * goes beside the copied content under fx.base(), so it disappears together with the FixtureCopy.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_list.h"
#include "engine/bundle/manifest.h"
#include "fixture.h"
#include "tools/storypack/run_tool.h"

using namespace storypack;
namespace fs = std::filesystem;

namespace {

// The test programs live in <build>/tests, the programs in <build>/bin.
std::string storypackProgram() {
    // The two parent_path() calls drop the program name and then its folder, so /b/tests/t gives
    // /b/bin/storypack whatever the working directory is. The /proc link ties this to Linux.
    return (fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "storypack").string();
}

std::string readText(const fs::path& p) {
    // A file that cannot be opened reads as empty text instead of failing here, so the caller's
    // own check has to notice it.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(StorypackBuild, UnchangedInputGivesTheSameBundlesAndReusesTheCache) {
    FixtureCopy fx("good");
    fs::path out = fx.base() / "out";
    ToolResult first = runTool({storypackProgram(), "build", fx.root().string(), "--out", out.string()});
    ASSERT_TRUE(first.ok()) << first.m_Errors;
    // No --version is passed, so 3 is the number the build arrives at without one.
    fs::path version = out / "AOS" / "3";
    auto list = engine::bundle::BundleList::parse(readText(version / "BundleData.json"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_ManifestName, "AOS");
    EXPECT_EQ(*engine::bundle::hashFile(version / "AOS"), list->m_Hash);

    auto manifestBundle = engine::bundle::Bundle::openFile(version / "AOS", "AOS");
    ASSERT_TRUE(manifestBundle);
    auto manifest = engine::bundle::Manifest::fromBundle(*manifestBundle);
    ASSERT_TRUE(manifest);
    // Vectors compare by position, so the order of the bundles counts as well as their names.
    EXPECT_EQ(manifest->names(),
              (std::vector<std::string>{"atlas", "bg", "character", "scripts", "lobbycharacter", "mission",
                                        "bgm", "titlecharacter", "sfx", "share", "illust", "screeneffect"}));
    // The sum runs over the manifest's entries only, so m_TotalSize must leave out the size of the
    // manifest file AOS itself.
    std::uint64_t total = 0;
    for (const auto& e : manifest->m_Bundles) {
        EXPECT_EQ(*engine::bundle::hashFile(version / e.m_Name), e.m_Hash) << e.m_Name;
        EXPECT_EQ(list->sizeOf(e.m_Name), fs::file_size(version / e.m_Name)) << e.m_Name;
        total += list->sizeOf(e.m_Name);
    }
    EXPECT_EQ(list->m_TotalSize, total);

    const std::string prefix = "Assets/Editor Default Resources/BundleResources/";
    auto sfx = engine::bundle::Bundle::openFile(version / "sfx", "sfx");
    ASSERT_TRUE(sfx);
    auto bell = sfx->readBytes(prefix + "Sounds/SFX/BELL");  // the story looks effects up by stem
    ASSERT_TRUE(bell);
    // A WAV file starts with these four bytes, so the entry holds real sound data.
    EXPECT_EQ(std::string(bell->begin(), bell->begin() + 4), "RIFF");
    auto illust = engine::bundle::Bundle::openFile(version / "illust", "illust");
    ASSERT_TRUE(illust);
    EXPECT_TRUE(illust->contains(prefix + "Textures/Illust/vid_waves.mp4"));
    EXPECT_FALSE(illust->contains(prefix + "Textures/Illust/_layers/wave.png"));  // source-only
    auto atlas = engine::bundle::Bundle::openFile(version / "atlas", "atlas");
    ASSERT_TRUE(atlas);
    auto table = atlas->readText(prefix + "Atlas/Common32.asset");
    ASSERT_TRUE(table);
    // The search is on raw text, so the table has to be written without spaces after its colons.
    EXPECT_NE(table->find("\"name\":\"bt_red\""), std::string::npos);
    EXPECT_NE(table->find("\"left\":8"), std::string::npos);
    // The package and notices folders sit directly under the output folder, outside the platform
    // and version folders.
    EXPECT_TRUE(fs::exists(out / "package/Sounds/SFX/CONFIRM.wav"));
    EXPECT_TRUE(fs::exists(out / "package/Atlas/Boot.asset"));
    EXPECT_TRUE(fs::exists(out / "notices/notice_1.png"));

    std::string before = readText(version / "BundleData.json");
    ToolResult second = runTool({storypackProgram(), "build", fx.root().string(), "--out", out.string()});
    ASSERT_TRUE(second.ok()) << second.m_Errors;
    // Comparing this one file is enough: it holds the hash of the manifest, which in turn holds
    // the hash of each bundle.
    EXPECT_EQ(readText(version / "BundleData.json"), before);

    // A clean output folder (no cache) still gives the same hashes.
    fs::path clean = fx.base() / "clean";
    ASSERT_TRUE(runTool({storypackProgram(), "build", fx.root().string(), "--out", clean.string()}).ok());
    EXPECT_EQ(readText(clean / "AOS/3/BundleData.json"), before);
}

TEST(StorypackBuild, AFailingCheckWritesNothing) {
    FixtureCopy fx("good");
    fx.remove("bundles/scripts/Scripts/ITEM.json");
    fs::path out = fx.base() / "out";
    ToolResult r =
        runTool({storypackProgram(), "build", fx.root().string(), "--out", out.string(), "--version", "9"});
    // Checked apart from the exit code, so a program that never launched is not taken for a check
    // that failed.
    EXPECT_TRUE(r.m_Started);
    EXPECT_EQ(r.m_ExitCode, 1);
    EXPECT_NE(r.m_Errors.find("Scripts/ITEM.json: missing"), std::string::npos) << r.m_Errors;
    // Looks at the platform folder, above the version, so the test does not depend on the number
    // 9.
    EXPECT_FALSE(fs::exists(out / "AOS"));
}

TEST(StorypackBuild, AToolFailureNamesTheFile) {
    // Valid for the check (size given), but not an SVG the rasteriser can draw: a picture and an atlas
    // sprite.
    const struct {
        const char* m_File;
        const char* m_Named;
    } cases[] = {
        {"bundles/bg/Textures/BG/bg_harbor.svg", "bundles/bg/Textures/BG/bg_harbor.svg: rsvg-convert failed"},
        {"bundles/atlas/Atlas/Common32.atlas/bt_red.svg", "bt_red.svg: rsvg-convert failed"},
    };
    for (const auto& c : cases) {
        FixtureCopy fx("good");
        // The size is there, but the rect tag is never closed, so the text is not well-formed XML.
        fx.writeText(c.m_File, "<svg width=\"200\" height=\"100\"><rect");
        fs::path out = fx.base() / "out";
        ToolResult r = runTool({storypackProgram(), "build", fx.root().string(), "--out", out.string()});
        EXPECT_EQ(r.m_ExitCode, 1) << c.m_File;
        EXPECT_NE(r.m_Errors.find(c.m_Named), std::string::npos) << r.m_Errors;
        EXPECT_FALSE(fs::exists(out / "AOS/3/BundleData.json")) << c.m_File;
    }
}

TEST(StorypackBuild, AMissingToolIsReported) {
    FixtureCopy fx("good");
    fs::path out = fx.base() / "out";
    // env -i with an empty PATH: storypack itself is started by full path and finds no converters.
    ToolResult r = runTool({"env", "-i", "PATH=/nonexistent", storypackProgram(), "build", fx.root().string(),
                            "--out", out.string()});
    EXPECT_EQ(r.m_ExitCode, 1);
    // The tool's name is left out because any of the converters may be the first one missed.
    EXPECT_NE(r.m_Errors.find("is not installed"), std::string::npos) << r.m_Errors;
}
