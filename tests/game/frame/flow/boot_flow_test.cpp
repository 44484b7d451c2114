// The whole boot in the real frame loop with the toolkit: cold start reaches the title logo, the back key
// skips it, and the registry holds what boot pushed.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/testing/headless_game.h"
#include "engine/ui/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/frame/boot/first_scene.h"
#include "game/frame/game_manager.h"
#include "game/frame/preference_manager.h"
#include "game/screens/common/common_templates.h"
#include "game/tables/localization_settings.h"
#include "tests/game/frame/popups/stand_in_screens.h"

namespace {

TEST(BootFlow, ColdStartReachesTheTitleLogoAndBackSkipsIt) {
    // The process id keeps test runs side by side from sharing a folder, and the removal below
    // clears what an aborted run with the same id left.
    auto root = std::filesystem::temp_directory_path() / ("boot_flow_package_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Scripts");
    std::ofstream(root / "Scripts/STRING_LOCAL.json") << "[]";
    engine::Resources::setRoot(root);
    // The settings are read again after the root has changed, or values from an earlier package
    // would stay in use.
    LocalizationSettings::Reload();
    PreferenceManager::Instance()->Open(root / "prefs.json");
    std::vector<std::string> log;
    RegisterCommonTemplates();
    RegisterStandInScreens(log);

    engine::HeadlessSettings settings;
    // At a width of 720 this screen is 2340 * 720 / 1080 = 1560 high, and 1560 / 1280 gives the
    // ratio 1.21875 checked below.
    settings.m_Screen = {1080, 2340};
    engine::HeadlessGame game(settings);
    engine::HeadlessGame::setScreenCentreResolver(engine::ui::screenCentreResolver());
    engine::ui::UiSystem ui(game.app());
    FirstScene::Build();

    GameManager* gm = GameManager::Instance();
    // The logo waits for the sign-in check, so frames are run until it is on top, ten at the most.
    ASSERT_TRUE(game.stepUntil([&] { return gm->IsTop<UITitleLogo>(); }, 10));
    EXPECT_FLOAT_EQ(gm->Ratio.y, 1.21875f);
    game.tap({540, 1170});  // a touch lifts: one touch effect shows under the UI root
    game.pressBack();
    game.step();
    EXPECT_FALSE(gm->HasKey<UITitleLogo>());
    EXPECT_TRUE(gm->IsTop<UIBundle>());
    std::vector<std::string> names;
    for (const auto& [key, layer] : gm->Registry())
        names.emplace_back(key->m_Name);
    // The registry keeps the order of pushing and no longer holds the logo. The log below still
    // names it, because it records what was opened and not what is left.
    EXPECT_EQ(names, (std::vector<std::string>{"UINetworkProgress", "UITitle", "UIBundle"}));
    EXPECT_EQ(log, (std::vector<std::string>{"logo", "title", "bundle"}));

    // The resolver is static and would outlive this test's UI, so it is taken out again.
    engine::HeadlessGame::setScreenCentreResolver(nullptr);
    engine::Resources::clearTemplates();
    LocalizationSettings::Reload();
    std::filesystem::remove_all(root);
}

}  // namespace
