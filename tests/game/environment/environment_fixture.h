/*
 * Gives each test a package folder of its own and a game environment whose server calls are
 * answered by hand. TestPackage writes the folder and points the resources and preferences at it;
 * EnvironmentTest then builds the root, the pools and the popups, and installs the environment
 * last. A test makes calls through Network() or Data() and replies with Answer(), which names a
 * call by its index. Much of the state lives in singletons and statics, so SetUp and TearDown
 * reset what one test could leave to the next.
 */
#pragma once
// A headless game with the frame, the shared popups and the network overlay up, English texts, and the
// record and protocol wired through InstallGameEnvironment to a scripted function service.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/json/json.h"
#include "engine/res/resources.h"
#include "engine/testing/headless_game.h"
#include "game/environment/game_environment.h"
#include "game/environment/install_game_environment.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_tag.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_base_network_progress.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_toast.h"
#include "game/frame/preference_manager.h"
#include "game/screens/common/common_templates.h"
#include "game/server/network_manager.h"
#include "game/tables/constants.h"
#include "game/tables/localization_settings.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"
#include "tests/game/server/scripted_functions.h"

// The package folder of a test: English as the language, a local text table and a preference file.
struct TestPackage {
    std::filesystem::path m_Root;

    explicit TestPackage(const std::string& name) {
        // The process id and the test name keep tests that run at the same time in separate
        // folders. A folder left under the same name is removed first.
        m_Root = std::filesystem::temp_directory_path() /
                 ("environment_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "Scripts");
        std::filesystem::create_directories(m_Root / "Settings");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything below reads it.
        std::ofstream(m_Root / "Scripts/STRING_LOCAL.json")
            << R"([{"INDEX": 1000, "SCRIPT": {"ENGLISH": "OK"}}])";
        std::ofstream(m_Root / "Settings/LocalizationSettings.json")
            << R"({"m_List": [{"m_Language": "English", "m_IsDefault": true}]})";
        // The root has to be set before the reload, so that the settings come from the new folder.
        engine::Resources::setRoot(m_Root);
        LocalizationSettings::Reload();
        PreferenceManager::Instance()->Open(m_Root / "prefs.json");
    }
    ~TestPackage() {
        engine::Resources::clearTemplates();
        LocalizationSettings::Reload();
        std::filesystem::remove_all(m_Root);
    }
};

// Only usable while a test is running, as there is no current test info otherwise. Fixture members
// qualify, since the fixture is constructed for its test.
inline std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::Dispose();
        auto* root = engine::GameObject::create("UIRoot");
        root->setTag("UIRoot");
        GameManager::Instance()->Initialization(kTAG::UIRoot, 720, 1280, ScreenOrientation::Portrait);
        PoolManager::Instance()->Initialization(kTAG::UIRoot);
        RegisterCommonTemplates();
        PoolManager::Instance()->Create<UIPopUp>(Constants::kPATH_UI_POPUP, 1);
        PoolManager::Instance()->Create<UIToast>(Constants::kPATH_UI_TOAST, 1);
        // Static members keep their values from one test to the next, so they are set back by
        // hand.
        UIToast::m_Count = UIToast::m_DisposeCount = 0;
        UIToast::m_HasDepth = false;
        GameManager::Instance()->Push<UINetworkProgress>(Constants::kPATH_UI_NETWORK_PROGRESS);
        TextManager::Instance()->LoadLocalTextFile(TextManager::kPATH_STRING_LOCAL, true);
        m_Installed = InstallGameEnvironment(&m_Functions);
    }
    // Hooks may hold lambdas that capture a test's local variables by reference, so they are
    // cleared before the next test could call them.
    void TearDown() override {
        UninstallGameEnvironment();
        GameEnvironmentHooks::Get() = {};
        BootSeams::Get() = {};
        GameManager::OnChangeTopLayer.clear();
        GameManager::OnApplicationFocusEvent.clear();
    }

    // This and Network() dereference what SetUp installed, so they are only valid from there until
    // TearDown.
    GameEnvironment& Environment() { return *m_Installed.m_Environment; }
    NetworkManager& Network() { return *m_Installed.m_Network; }
    DataManager& Data() { return DataManager::Instance(); }

    // Sets the server time in milliseconds: 1'000'000 is sent as {"DT": 1000000}.
    void SetStatus(std::int64_t dt) {
        Data().SetServerData(*engine::json::parse(R"({"DT": )" + std::to_string(dt) + "}"));
    }
    void SignIn(const std::string& record) {
        Data().SetUserData(*engine::json::parse(record), SettingData::kLOGIN_TYPE::Guest);
    }
    // Answers call `index` and lets the call routine pick the answer up.
    void Answer(std::size_t index, const std::string& text) {
        m_Functions.answer(index, text);
        m_Game.step(2);
    }
    // The generic popup that is open now, or nullptr.
    static UIPopUp* OpenPopup() { return engine::GameObject::findFirst<UIPopUp>(false); }

    // The order of the members matters: the folder and its settings exist before the game is
    // constructed, and they are removed after the game is gone.
    TestPackage m_Package{TestName()};
    engine::HeadlessGame m_Game;
    ScriptedFunctions m_Functions;
    InstalledGameEnvironment m_Installed;
};
