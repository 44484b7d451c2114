#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/json/json.h"
#include "engine/testing/headless_game.h"
#include "game/environment/game_environment.h"
#include "game/environment/install_game_environment.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/boot/first_scene.h"
#include "game/frame/boot/initialization.h"
#include "game/frame/game_manager.h"
#include "game/frame/preference_manager.h"
#include "game/screens/common/common_templates.h"
#include "game/server/network_manager.h"
#include "game/services/sound_manager.h"
#include "game/user/data_manager.h"
#include "tests/game/environment/environment_fixture.h"
#include "tests/game/frame/popups/stand_in_screens.h"
#include "tests/game/server/scripted_functions.h"

namespace {

// Boot of the first scene with the record and protocol installed the way the game installs them: a
// disposer added before (the bundle manager's place) and one after (the story director's place).
class BootWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The record is a singleton and may be left from an earlier test, so it is dropped before
        // anything is installed.
        DataManager::Dispose();
        SaveVolumes(0.5f, 0.25f);
        RegisterCommonTemplates();
        RegisterStandInScreens(m_Log);
        m_Game = std::make_unique<engine::HeadlessGame>();
        // The place in the list matters: this one is added before the installation and so is
        // expected to run while the record still exists.
        BootSeams::Get().m_RestartDisposers.push_back([this] {
            m_Log.push_back(std::string("bundles: sound ") +
                            (SoundManager::HasInstance() ? "up" : "disposed") + ", record " +
                            (DataManager::Instance().HasUserData() ? "kept" : "gone"));
        });
        m_Installed = InstallGameEnvironment(&m_Functions);
        BootSeams::Get().m_RestartDisposers.push_back([this] {
            m_Log.push_back(std::string("story: record ") +
                            (DataManager::Instance().HasUserData() ? "kept" : "gone"));
        });
    }
    void TearDown() override {
        // HasInstance() is asked first, so that Instance() isn't called on a sound manager that
        // was never made or is already gone.
        if (SoundManager::HasInstance())
            SoundManager::Instance()->DisposeObject();
        UninstallGameEnvironment();
        // Drops the disposers, which capture this fixture and must not outlive it.
        BootSeams::Get() = {};
        m_Game.reset();
    }

    // Writes the settings as JSON text: 0.5 and 0.25 give "BGM_VOLUMN": 0.500000 and "SFX_VOLUMN":
    // 0.250000. VIB is always false, which the first test uses to see that more than the volumes
    // was loaded.
    static void SaveVolumes(float bgm, float sfx) {
        PreferenceManager::Instance()->SaveString(
            "SettingData", R"({"BGM_VOLUMN": )" + std::to_string(bgm) + R"(, "SFX_VOLUMN": )" +
                               std::to_string(sfx) + R"(, "VIB": false})");
    }
    static std::pair<float, float> Volumes() {
        SoundManager* sound = SoundManager::Instance();
        // When a source is missing, the pair of -1 makes the comparison fail with a readable value
        // instead of dereferencing null.
        if (!sound->GetAudioSourceForBGM() || !sound->GetAudioSourceForEffect())
            return {-1, -1};
        return {sound->GetAudioSourceForBGM()->volume(), sound->GetAudioSourceForEffect()->volume()};
    }
    // Boots to the title (the logo skipped with the back key).
    Initialization* BootToTitle() {
        Initialization* boot = FirstScene::Build();
        // One frame runs between building the scene and pressing the key.
        m_Game->step();
        m_Game->pressBack();
        return boot;
    }

    // Declared first, so it is destroyed last: the package folder outlasts the game and everything
    // installed.
    TestPackage m_Package{TestName()};
    std::vector<std::string> m_Log;
    std::unique_ptr<engine::HeadlessGame> m_Game;
    ScriptedFunctions m_Functions;
    InstalledGameEnvironment m_Installed;
};

TEST_F(BootWiringTest, StoredSettingsReachTheRecordAndTheSoundAtBoot) {
    BootToTitle();
    // Exact comparison works here because 0.5 and 0.25 have exact binary forms and survive the
    // trip through text.
    EXPECT_EQ(Volumes(), (std::pair<float, float>{0.5f, 0.25f}));
    const SettingData& settings = DataManager::Instance().GetSettingData();
    EXPECT_EQ(settings.BGM_VOLUMN, 0.5f);
    EXPECT_FALSE(settings.VIB) << "the whole record is loaded, not only the volumes";
    ASSERT_NE(m_Installed.m_Network, nullptr);
    EXPECT_EQ(NetworkManager::Instance(), m_Installed.m_Network);
    EXPECT_EQ(&NetworkManager::Instance()->Environment(), m_Installed.m_Environment.get());
    EXPECT_EQ(NetworkManager::Instance()->FunctionsInstance(), &m_Functions);
}

TEST_F(BootWiringTest, RestartDropsTheRecordAfterSoundAndBundlesAndWiresTheNewOne) {
    Initialization* boot = BootToTitle();
    // Without a signed-in user the disposers would log "gone" both times, and the order couldn't
    // be told.
    DataManager::Instance().SetUserData(*engine::json::parse(R"({"NAME": "Mina"})"),
                                        SettingData::kLOGIN_TYPE::Guest);
    // Different from the volumes of the first boot, so that old values kept in memory would show.
    // Clearing the log then drops the entries of that boot.
    SaveVolumes(0.75f, 0.5f);
    m_Log.clear();

    boot->ReStart();
    // The first disposer sees the sound gone and the record kept, the second sees the record gone.
    // The record is therefore dropped between them, where InstallGameEnvironment was called.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"bundles: sound disposed, record kept", "story: record gone",
                                               "title", "bundle"}));
    DataManager& fresh = DataManager::Instance();
    EXPECT_FALSE(fresh.HasUserData());
    EXPECT_EQ(&fresh.Environment(), m_Installed.m_Environment.get()) << "the new record is wired again";
    EXPECT_EQ(Volumes(), (std::pair<float, float>{0.75f, 0.5f})) << "the settings are read again";
    EXPECT_EQ(NetworkManager::Instance(), m_Installed.m_Network) << "the protocol lives on";
}

}  // namespace
