#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/testing/headless_game.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/boot/first_scene.h"
#include "game/frame/boot/initialization.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_base_network_progress.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_toast.h"
#include "game/frame/popups/ui_touch_effect.h"
#include "game/frame/preference_manager.h"
#include "game/screens/common/common_templates.h"
#include "game/services/backend_manager.h"
#include "game/services/privacy_manager.h"
#include "game/services/sound_manager.h"
#include "game/tables/constants.h"
#include "game/tables/localization_settings.h"
#include "game/tables/text_manager.h"
#include "tests/game/frame/popups/stand_in_screens.h"

namespace {

struct BootTest : ::testing::Test {
    std::filesystem::path root;
    std::unique_ptr<engine::HeadlessGame> game;
    std::vector<std::string> log;

    void SetUp() override {
        // The process id and the test's name give each test a folder of its own, so saved
        // preferences do not pass from one to another.
        root = std::filesystem::temp_directory_path() /
               ("boot_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Scripts");
        std::filesystem::create_directories(root / "Settings");
        std::ofstream(root / "Scripts/STRING_LOCAL.json")
            << R"([{"INDEX": 10000, "SCRIPT": {"ENGLISH": "Sign-in unavailable"}}])";
        std::ofstream(root / "Settings/LocalizationSettings.json")
            << R"({"m_List": [{"m_Language": "English", "m_IsDefault": true}]})";
        engine::Resources::setRoot(root);
        LocalizationSettings::Reload();
        PreferenceManager::Instance()->Open(root / "prefs.json");
        // The volumes 0.5 and 0.25 are what the boot has to apply to the sound sources; the tests
        // read them back through Volumes.
        PreferenceManager::Instance()->SaveString("SettingData",
                                                  R"({"BGM_VOLUMN": 0.5, "SFX_VOLUMN": 0.25})");
        RegisterCommonTemplates();
        RegisterStandInScreens(log);
        // The disposer notes whether the sound manager still exists when it runs, which fixes the
        // order: sound goes first, the user's state after it. It captures the fixture, so TearDown
        // has to empty the seams.
        BootSeams::Get().m_RestartDisposers = {[this] {
            log.push_back(SoundManager::HasInstance() ? "sound still up" : "sound disposed");
            log.push_back("dispose user state");
        }};
        game = std::make_unique<engine::HeadlessGame>();
    }
    void TearDown() override {
        if (SoundManager::HasInstance())
            SoundManager::Instance()->DisposeObject();
        BootSeams::Get() = {};
        game.reset();
        engine::Resources::clearTemplates();
        LocalizationSettings::Reload();
        std::filesystem::remove_all(root);
    }
    // The sources' volumes as boot set them: music, interface effects.
    static std::pair<float, float> Volumes() {
        SoundManager* sound = SoundManager::Instance();
        // A missing source gives -1 for both, a pair that no test expects, so the comparison fails
        // with a readable message and no null pointer is used.
        if (!sound->GetAudioSourceForBGM() || !sound->GetAudioSourceForEffect())
            return {-1, -1};
        return {sound->GetAudioSourceForBGM()->volume(), sound->GetAudioSourceForEffect()->volume()};
    }
    // Lists the layers in the order they were pushed, the hidden ones included.
    std::vector<std::string> Registered() const {
        std::vector<std::string> names;
        for (const auto& [key, layer] : GameManager::Instance()->Registry())
            names.emplace_back(key->m_Name);
        return names;
    }
};

TEST_F(BootTest, ColdStartRunsInOrderUpToTheTitleLogo) {
    Initialization* boot = FirstScene::Build();
    ASSERT_NE(boot, nullptr);
    // Checked before the first frame, so the consent question, the text table and the three pools
    // are ready before the sign-in check answers.
    EXPECT_EQ(PrivacyManager::Instance()->CheckCount(), 1);
    EXPECT_EQ(TextManager::Instance()->GetLocalText(10000), "Sign-in unavailable");
    for (bool pooled : {PoolManager::Instance()->IdleCount<UITouchEffect>() == 1,
                        PoolManager::Instance()->IdleCount<UIToast>() == 1,
                        PoolManager::Instance()->IdleCount<UIPopUp>() == 1})
        EXPECT_TRUE(pooled);
    EXPECT_TRUE(Registered().empty()) << "the sign-in check answers on the next frame";
    game->step();
    EXPECT_TRUE(BackendManager::Instance()->IsGameServicesActive());
    // The progress layer is pushed ahead of the logo but stays hidden until a request needs it, as
    // the next check shows.
    EXPECT_EQ(Registered(), (std::vector<std::string>{"UINetworkProgress", "UITitleLogo"}));
    EXPECT_FALSE(GameManager::Instance()->IsActive<UINetworkProgress>());
    EXPECT_EQ(log, (std::vector<std::string>{"logo"}));
    EXPECT_EQ(Volumes(), (std::pair<float, float>{0.5f, 0.25f}));
}

TEST_F(BootTest, FailedSignInCheckStopsOnALockedPopup) {
    // The result is set before the scene is built, because the check starts during the build and
    // answers on the first step.
    BackendManager::Instance()->SetDependencyStatus(false);
    FirstScene::Build();
    game->step();
    // The message popup is not in the registry; it shows up only in the popup queue, which is
    // asked next.
    EXPECT_TRUE(Registered().empty());
    EXPECT_TRUE(GameManager::Instance()->IsActivePopup());
    game->pressBack();
    EXPECT_TRUE(GameManager::Instance()->IsActivePopup()) << "the back key cannot close it";
    EXPECT_TRUE(log.empty()) << "no sound, no title";
}

TEST_F(BootTest, RestartGoesStraightToTheTitleAndSetsUpAgain) {
    Initialization* boot = FirstScene::Build();
    game->step();
    game->pressBack();  // skips the logo
    // Leaving the logo pushes the title and its bundle. This is the state the restart has to reach
    // again by itself.
    EXPECT_EQ(Registered(), (std::vector<std::string>{"UINetworkProgress", "UITitle", "UIBundle"}));
    log.clear();
    // Takes the only idle toast and does not return it. An idle count of 1 afterwards shows that
    // the pool was made anew.
    PoolManager::Instance()->Pop<UIToast>();
    // Both volumes are moved away from the saved ones, so 0.5 and 0.25 after the restart show that
    // the settings were applied again.
    SoundManager::Instance()->SetBGMVolume(1.0f);
    SoundManager::Instance()->SetEffectVolume(1.0f);
    boot->ReStart();
    // No step and no key press comes between: the restart builds the title before it returns, and
    // the log holds no logo entry.
    EXPECT_EQ(Registered(), (std::vector<std::string>{"UINetworkProgress", "UITitle", "UIBundle"}));
    EXPECT_EQ(log, (std::vector<std::string>{"sound disposed", "dispose user state", "title", "bundle"}));
    EXPECT_EQ(Volumes(), (std::pair<float, float>{0.5f, 0.25f})) << "volumes applied again";
    EXPECT_EQ(PrivacyManager::Instance()->CheckCount(), 1) << "no consent again";
    EXPECT_EQ(PoolManager::Instance()->IdleCount<UIToast>(), 1u);
    EXPECT_EQ(PoolManager::Instance()->IdleCount<UIPopUp>(), 1u);
    EXPECT_EQ(PoolManager::Instance()->IdleCount<UITouchEffect>(), 1u);
}

}  // namespace
