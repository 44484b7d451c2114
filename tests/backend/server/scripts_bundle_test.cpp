// The server takes its rules from the scripts bundle of the served content version, and only when the bundle
// is the one its manifest names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backend/rules/tables.h"
#include "backend/server/scripts_content.h"
#include "engine/bundle/bundle_list.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/bundle/hash128.h"
#include "engine/bundle/manifest.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

namespace fs = std::filesystem;
// Entries in the bundle are named by this prefix plus the path relative to the fixture folder,
// while readers ask for short names such as Scripts/ITEM.
const std::string kPREFIX = "Assets/Editor Default Resources/BundleResources/";

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// A content version laid out as storypack writes it, with the fixture tables as its scripts bundle.
void writePack(const fs::path& out, int version) {
    // The order of writing matters, because each file describes the one before it: the manifest
    // holds the hash of the finished scripts bundle, and the bundle list holds the hash of the
    // finished manifest.
    const fs::path dir = out / "AOS" / std::to_string(version);
    fs::create_directories(dir);
    std::vector<engine::bundle::BundleEntry> entries;
    const fs::path root = fixtureScripts();
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file())
            continue;
        // Binary mode keeps the bytes unchanged, since the test later compares the text read from
        // the bundle with the text from the folder.
        std::ifstream in(e.path(), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        entries.push_back({kPREFIX + fs::relative(e.path(), root).generic_string(), bytesOf(text)});
    }
    ASSERT_TRUE(engine::bundle::writeBundle(dir / "scripts", std::move(entries)));
    engine::bundle::Manifest manifest;
    manifest.m_Bundles.push_back({"scripts", *engine::bundle::hashFile(dir / "scripts")});
    ASSERT_TRUE(engine::bundle::writeBundle(
        dir / "manifest", {{engine::bundle::Manifest::kASSET_PATH, bytesOf(manifest.toJson())}}));
    engine::bundle::BundleList list;
    list.m_ManifestName = "manifest";
    list.m_Hash = *engine::bundle::hashFile(dir / "manifest");
    list.m_BundleSizes.emplace_back("scripts", fs::file_size(dir / "scripts"));
    // The temporary stream closes at the end of this statement, so the list is complete on disk
    // before anything opens it.
    std::ofstream(dir / engine::bundle::BundleList::kFILE_NAME) << list.toJson();
}

// Compares the raw table text from both sources, so a difference in packing shows even if both
// load. A name that is not in the bundle and one that climbs out of it with ".." both give
// nullopt.
TEST(ScriptsBundle, TheServedVersionsBundleGivesTheSameTablesAsTheSourceFolder) {
    TempDir dir;
    writePack(dir.path(), 7);
    auto source = openScriptsBundle(dir.path().string(), 7);
    ASSERT_TRUE(source);
    auto fromBundle = loadTables(*source, false);
    auto fromFolder = loadTables(*openFolderContent(fixtureScripts()), false);
    ASSERT_TRUE(fromBundle && fromFolder);
    EXPECT_TRUE(fromBundle->hasScripts());
    for (const char* table : {"Scripts/ITEM", "Scripts/SHOP", "Scripts/SELECT"})
        EXPECT_EQ(source->readJson(table), openFolderContent(fixtureScripts())->readJson(table)) << table;
    EXPECT_EQ(source->readJson("Scripts/NOPE"), std::nullopt);
    EXPECT_EQ(source->readJson("../Scripts/ITEM"), std::nullopt);
}

TEST(ScriptsBundle, RefusesAVersionItCannotTrust) {
    struct Case {
        const char* m_Name;
        int m_Version;
        std::function<void(const fs::path& versionDir)> m_Damage;
    };
    // The first two cases leave the pack for version 7 intact and ask for another version. The
    // others ask for 7 after one file was removed or had a byte appended, so its hash no longer
    // matches the one recorded for it.
    const std::vector<Case> cases = {
        {"no content version in the config", 0, nullptr},
        {"a version that was never built", 8, nullptr},
        {"no bundle list", 7, [](const fs::path& d) { fs::remove(d / "BundleData.json"); }},
        {"a manifest the bundle list does not name", 7,
         [](const fs::path& d) { std::ofstream(d / "manifest", std::ios::app) << "x"; }},
        {"a scripts bundle changed after the build", 7,
         [](const fs::path& d) { std::ofstream(d / "scripts", std::ios::app) << "x"; }},
        {"no scripts bundle", 7, [](const fs::path& d) { fs::remove(d / "scripts"); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writePack(dir.path(), 7);
        // Cases without damage hold an empty function, and calling that would throw.
        if (c.m_Damage)
            c.m_Damage(dir.path() / "AOS" / "7");
        EXPECT_FALSE(openScriptsBundle(dir.path().string(), c.m_Version)) << c.m_Name;
    }
}

}  // namespace
}  // namespace backend::testing
