/*
 * Builds a throwaway package directory for each test and points the resource, settings and
 * preference singletons at it. MakePackage writes the two settings files, reloads the settings,
 * starts a headless game and installs a bundle source that answers from the bundles map.
 * MakeScriptsBundle fills that map, so it has to run after the last MakePackage, which empties the
 * map and deletes the directory.
 */
#pragma once
// A temporary application package (resource root) and a Scripts bundle served to ResourceManager.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/res/resources.h"
#include "engine/testing/headless_game.h"
#include "game/frame/preference_manager.h"
#include "game/tables/asset_bundle_setting.h"
#include "game/tables/localization_settings.h"
#include "game/tables/resource_manager.h"

inline constexpr const char* kTEST_PREFIX = "Assets/Editor Default Resources/BundleResources/";

struct PackageFixture : ::testing::Test {
    std::filesystem::path root;
    std::unique_ptr<engine::HeadlessGame> game;
    std::map<std::string, std::shared_ptr<engine::bundle::Bundle>> bundles;

    void SetUp() override { MakePackage({}); }
    // The bundle source captures this fixture, so it is taken away first; the directory is deleted
    // last, once the game is gone.
    void TearDown() override {
        ResourceManager::SetBundleSource(nullptr);
        AssetBundleSetting::Reload();
        LocalizationSettings::Reload();
        game.reset();
        std::filesystem::remove_all(root);
    }

    // A test may call this again to start over with other device settings or another bundle type;
    // what it wrote or bundled before is lost.
    void MakePackage(engine::HeadlessSettings settings, int bundleType = 1) {
        game.reset();
        bundles.clear();
        if (!root.empty())
            std::filesystem::remove_all(root);
        // The process id and the test name keep test processes that run side by side out of each
        // other's directories.
        root = std::filesystem::temp_directory_path() /
               ("tables_pkg_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Settings");
        Write("Settings/AssetBundleSetting.json", "{\"m_BundleType\": " + std::to_string(bundleType) +
                                                      ", \"m_BundleResourcePath\": \"" + kTEST_PREFIX +
                                                      "\", \"m_OutPutPath\": \"ignored\"}");
        Write("Settings/LocalizationSettings.json",
              R"({"m_List": [{"m_Language": "Korean", "m_IsDefault": false},
                             {"m_Language": "English", "m_IsDefault": true}],
                  "m_UnknownLanguageList": [{"m_Language": 19}]})");
        // The root is switched before the reloads, so that what they read comes from this package.
        engine::Resources::setRoot(root);
        AssetBundleSetting::Reload();
        LocalizationSettings::Reload();
        PreferenceManager::Instance()->Open(root / "prefs.json");
        game = std::make_unique<engine::HeadlessGame>(settings);
        // The map is searched on each request, so a bundle added later is found without installing
        // the source again. An unknown name gives null.
        ResourceManager::SetBundleSource(
            [this](std::string_view name) -> std::shared_ptr<engine::bundle::Bundle> {
                auto it = bundles.find(std::string(name));
                return it == bundles.end() ? nullptr : it->second;
            });
    }

    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    // Files of the Scripts bundle by asset path ("Scripts/ITEM.json").
    void MakeScriptsBundle(const std::map<std::string, std::string>& files) {
        // Entries carry the same prefix as m_BundleResourcePath: "Scripts/ITEM.json" is stored as
        // "Assets/Editor Default Resources/BundleResources/Scripts/ITEM.json".
        std::vector<engine::bundle::BundleEntry> entries;
        for (const auto& [path, text] : files)
            entries.push_back({kTEST_PREFIX + path, std::vector<std::uint8_t>(text.begin(), text.end())});
        auto file = root / "scripts.bundle";
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void.
        ASSERT_TRUE(engine::bundle::writeBundle(file, entries));
        bundles["scripts"] = engine::bundle::Bundle::openFile(file, "scripts");
        ASSERT_NE(bundles["scripts"], nullptr);
    }
};
