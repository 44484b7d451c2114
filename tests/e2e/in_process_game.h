#pragma once
// A whole game in the test's own process: the embedded server on loopback with a fresh SQLite database, the
// built demo content, the desktop services, the common and title screens and the bot (it accepts the
// download and signs in as a guest). Strict: an error log line of the flow fails the test. The test's folder
// is removed when it passed and kept (its path printed) when it failed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/run_watchers.h"
#include "backend/server/embedded_server.h"
#include "engine/app/app.h"
#include "engine/app/headless_platform.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/net/web_client.h"
#include "engine/res/resources.h"
#include "engine/ui/ui_system.h"
#include "game/assets/asset_environment.h"
#include "game/assets/bundle_manager.h"
#include "game/assets/packet_manager.h"
#include "game/environment/install_game_environment.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/boot/first_scene.h"
#include "game/frame/preference_manager.h"
#include "game/screens/common/common_templates.h"
#include "game/screens/title/title_templates.h"
#include "game/screens/title/ui_bundle.h"
#include "game/services/backend_manager.h"
#include "game/services/event_log.h"
#include "game/tables/localization_settings.h"
#include "sdk/desktop/desktop_services.h"

struct InProcessGameOptions {
    std::string m_Prefix;  // the test folder is "<prefix>-<random>" in the temporary folder
    std::string m_Language = "Korean";
    bool m_DeviceSpeaksLanguage = false;  // the headless device reports m_Language as its language
    // Edits the demo deployment's config text before the server reads it (optional).
    std::function<std::string(std::string)> m_EditConfig;
};

class InProcessGame : public ::testing::Test {
protected:
    // Ten minutes of game time: far more than any step needs; a step that never comes ends the wait.
    static constexpr int kMAX_FRAMES = 36000;

    static std::filesystem::path Source() { return STORY_TEST_SOURCE_DIR; }
    static std::filesystem::path Content() { return Source() / "build" / "content"; }

    // Starts the server and the game up to its first scene; `installScreens` registers the screens the test
    // needs beyond the common and title ones.
    void StartGame(const InProcessGameOptions& options,
                   const std::function<void()>& installScreens = nullptr) {
        namespace fs = std::filesystem;
        ASSERT_TRUE(fs::exists(Content() / "package")) << "the demo_content fixture builds " << Content();
        std::random_device rd;
        m_Dir = fs::temp_directory_path() / (options.m_Prefix + "-" + std::to_string(rd()));
        m_Data = m_Dir / "data";
        fs::create_directories(m_Data);

        std::ifstream in(Source() / "content" / "server" / "config.json");
        std::string config((std::istreambuf_iterator<char>(in)), {});
        if (options.m_EditConfig)
            config = options.m_EditConfig(config);
        std::ofstream(m_Dir / "config.json") << config;

        backend::ServerOptions server;
        server.m_Listen = "127.0.0.1:0";
        server.m_Database = Database();
        server.m_ContentDir = Content().string();
        server.m_ConfigFile = (m_Dir / "config.json").string();
        server.m_Threads = 4;
        server.m_DbConnections = 2;
        const int port = m_Server.start(server);
        ASSERT_GT(port, 0);
        m_Url = "http://127.0.0.1:" + std::to_string(port);

        engine::Resources::setRoot(Content() / "package");
        PreferenceManager::Instance()->Open(m_Data / "preferences.json");
        LocalizationSettings::Instance()->SetLanguage(options.m_Language);
        engine::HeadlessSettings headless;
        if (options.m_DeviceSpeaksLanguage)
            headless.m_SystemLanguage = options.m_Language;
        m_App = std::make_unique<engine::App>(std::make_unique<engine::HeadlessPlatform>(headless));
        m_Ui = std::make_unique<engine::ui::UiSystem>(*m_App);
        m_Web = std::make_unique<engine::net::WebClient>();
        sdk::DesktopServices::Options services;
        services.m_DataFolder = m_Data;
        services.m_ServerUrl = m_Url;
        m_Services = std::make_unique<sdk::DesktopServices>(*m_Web, services);

        AssetEnvironment::Configure(m_Web.get(), m_Data);
        UIBundle::SetContentBaseURL(m_Url + "/content/");
        BackendManager::SetServices(&m_Services->auth(), &m_Services->platformSignIn(), &m_Services->push());
        BackendManager::SetPushLanguages({"Korean", "English"}, options.m_Language);
        BootSeams::Get().m_RestartDisposers.push_back([] {
            if (BundleManager::HasInstance())
                BundleManager::Instance()->DisposeObject();
            if (PacketManager::HasInstance())
                PacketManager::Instance()->DisposeObject();
        });
        InstallGameEnvironment(&m_Services->functions());
        RegisterCommonTemplates();
        RegisterTitleTemplates();
        if (installScreens)
            installScreens();

        m_Listener =
            EventLog::Instance().AddListener([this](const GameEvent& event) { m_Events.push_back(event); });
        engine::GameObject* run = engine::GameObject::create("Run");
        run->setSurvivesSceneChange(true);
        m_Bot = run->addComponent<BotPlayer>();
        FirstScene::Build();
    }

    void TearDown() override {
        for (const engine::LogLine& line : m_Log.lines())
            if (line.m_Level == engine::LogLevel::Error)
                ADD_FAILURE() << "error line: " << line.m_Text;
        EventLog::Instance().RemoveListener(m_Listener);
        if (m_App)
            m_App->scene().destroyAll();
        UninstallGameEnvironment();
        AssetEnvironment::Reset();
        BackendManager::SetServices(nullptr, nullptr, nullptr);
        BootSeams::Get() = {};
        m_Services.reset();
        m_Web.reset();
        m_Ui.reset();
        m_App.reset();
        m_Server.stop();
        std::error_code ec;
        if (!HasFailure())
            std::filesystem::remove_all(m_Dir, ec);
        else
            std::fprintf(stderr, "kept %s\n", m_Dir.c_str());
    }

    std::string Database() const { return "sqlite:" + (m_Dir / "server.sqlite").string(); }

    void Step() {
        m_App->step();
        m_Services->update();
    }
    int Seen(const std::string& kind) const {
        int n = 0;
        for (const auto& e : m_Events)
            n += e.m_Kind == kind;
        return n;
    }
    // Steps until the n-th event of that kind; the last such event, or nothing when it never came.
    std::optional<GameEvent> Until(const std::string& kind, int n = 1) {
        for (int frame = 0; frame < kMAX_FRAMES && Seen(kind) < n; ++frame)
            Step();
        for (auto it = m_Events.rbegin(); it != m_Events.rend(); ++it)
            if (it->m_Kind == kind && Seen(kind) >= n)
                return *it;
        return std::nullopt;
    }
    bool StepUntil(const std::function<bool()>& reached) {
        for (int frame = 0; frame < kMAX_FRAMES; ++frame) {
            if (reached())
                return true;
            Step();
        }
        return reached();
    }

    engine::LogCapture m_Log;  // every line of the flow, from the fixture's start
    std::filesystem::path m_Dir;
    std::filesystem::path m_Data;
    backend::EmbeddedServer m_Server;
    std::string m_Url;
    std::unique_ptr<engine::App> m_App;
    std::unique_ptr<engine::ui::UiSystem> m_Ui;
    std::unique_ptr<engine::net::WebClient> m_Web;
    std::unique_ptr<sdk::DesktopServices> m_Services;
    std::vector<GameEvent> m_Events;
    int m_Listener = 0;
    BotPlayer* m_Bot = nullptr;
};
