// The settings' restarts in the whole game, in this process: the embedded server on loopback with a fresh
// database, the built demo content, the desktop services and the bot that accepts the download and signs in
// as a guest. A language change keeps the account and the downloaded bundles; a deletion asked twice leaves
// the old sign-in dead on the server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "app/run_watchers.h"
#include "backend/server/embedded_server.h"
#include "backend/store/store.h"
#include "engine/app/app.h"
#include "engine/app/headless_platform.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/json/json.h"
#include "engine/net/web_client.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "game/assets/asset_environment.h"
#include "game/assets/bundle_manager.h"
#include "game/assets/packet_manager.h"
#include "game/environment/install_game_environment.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/boot/first_scene.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/frame/preference_manager.h"
#include "game/screens/common/common_templates.h"
#include "game/screens/setting/setting_screens.h"
#include "game/screens/setting/ui_language_popup.h"
#include "game/screens/setting/ui_setting.h"
#include "game/screens/title/title_templates.h"
#include "game/screens/title/ui_bundle.h"
#include "game/services/backend_manager.h"
#include "game/services/event_log.h"
#include "game/tables/constants.h"
#include "game/tables/localization_settings.h"
#include "game/user/data_manager.h"
#include "sdk/desktop/desktop_services.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = STORY_TEST_SOURCE_DIR;
const fs::path kContent = kSource / "build" / "content";
constexpr int kMAX_FRAMES = 36000;

class SettingFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kContent / "package")) << "the demo_content fixture builds " << kContent;
        std::random_device rd;
        m_Dir = fs::temp_directory_path() / ("setting-flow-" + std::to_string(rd()));
        m_Data = m_Dir / "data";
        fs::create_directories(m_Data);

        backend::ServerOptions server;
        server.m_Listen = "127.0.0.1:0";
        server.m_Database = "sqlite:" + (m_Dir / "server.sqlite").string();
        server.m_ContentDir = kContent.string();
        server.m_ConfigFile = (kSource / "content" / "server" / "config.json").string();
        server.m_Threads = 4;
        server.m_DbConnections = 2;
        int port = m_Server.start(server);
        ASSERT_GT(port, 0);
        m_Url = "http://127.0.0.1:" + std::to_string(port);

        engine::Resources::setRoot(kContent / "package");
        PreferenceManager::Instance()->Open(m_Data / "preferences.json");
        LocalizationSettings::Instance()->SetLanguage("Korean");
        m_App = std::make_unique<engine::App>(std::make_unique<engine::HeadlessPlatform>());
        m_Ui = std::make_unique<engine::ui::UiSystem>(*m_App);
        m_Web = std::make_unique<engine::net::WebClient>();
        sdk::DesktopServices::Options options;
        options.m_DataFolder = m_Data;
        options.m_ServerUrl = m_Url;
        m_Services = std::make_unique<sdk::DesktopServices>(*m_Web, options);

        AssetEnvironment::Configure(m_Web.get(), m_Data);
        UIBundle::SetContentBaseURL(m_Url + "/content/");
        BackendManager::SetServices(&m_Services->auth(), &m_Services->platformSignIn(), &m_Services->push());
        BackendManager::SetPushLanguages({"Korean", "English"}, "Korean");
        BootSeams::Get().m_RestartDisposers.push_back([] {
            if (BundleManager::HasInstance())
                BundleManager::Instance()->DisposeObject();
            if (PacketManager::HasInstance())
                PacketManager::Instance()->DisposeObject();
        });
        InstallGameEnvironment(&m_Services->functions());
        RegisterCommonTemplates();
        RegisterTitleTemplates();
        SettingScreens::Install(nullptr);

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
            fs::remove_all(m_Dir, ec);
        else
            std::fprintf(stderr, "kept %s\n", m_Dir.c_str());
    }

    void Step() {
        m_App->step();
        m_Services->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int Seen(const std::string& kind) const {
        int n = 0;
        for (const auto& e : m_Events)
            n += e.m_Kind == kind;
        return n;
    }
    std::optional<GameEvent> Until(const std::string& kind, int n = 1) {
        for (int frame = 0; frame < kMAX_FRAMES && Seen(kind) < n; ++frame)
            Step();
        for (auto it = m_Events.rbegin(); it != m_Events.rend(); ++it)
            if (it->m_Kind == kind && Seen(kind) >= n)
                return *it;
        return std::nullopt;
    }
    bool StepUntil(const std::function<bool()>& reached) {
        for (int frame = 0; frame < kMAX_FRAMES && !reached(); ++frame)
            Step();
        return reached();
    }
    // Every content bundle of the cache with its last write time (the bundle list under the platform's
    // folder is fetched again at every start, by design).
    std::map<std::string, fs::file_time_type> Cache() const {
        std::map<std::string, fs::file_time_type> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_Data / "bundles"))
            if (entry.is_regular_file() && entry.path().parent_path().filename() != "AOS")
                files[entry.path().string()] = entry.last_write_time();
        return files;
    }
    UISetting* OpenSetting() {
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_SETTING, nullptr);
        Step();
        return GameManager::Instance()->GetObject<UISetting>();
    }
    static void Confirm() {
        UIPopUp* popup = engine::GameObject::findFirst<UIPopUp>(false);
        ASSERT_NE(popup, nullptr);
        popup->m_ButtonList.at(1)->m_Button->click();
    }
    long UserStatus(const std::string& idToken) {
        std::optional<long> status;
        auto handle = m_Web->send(
            engine::net::WebRequest::get(m_Url + "/auth/user").header("Authorization", "Bearer " + idToken),
            [&](const engine::net::WebResponse& r) { status = r.m_Status; });
        EXPECT_TRUE(StepUntil([&] { return status.has_value(); }));
        return status.value_or(0);
    }
    std::string IdToken() {
        std::optional<std::string> id;
        m_Services->auth().fetchIdToken(false, [&](std::string token) { id = std::move(token); });
        EXPECT_TRUE(StepUntil([&] { return id.has_value(); }));
        return id.value_or("");
    }
    std::optional<std::string> ServerState(const std::string& uid) {
        auto store = backend::openStore("sqlite:" + (m_Dir / "server.sqlite").string(), 1, 5000);
        std::optional<std::string> state;
        if (!store)
            return state;
        store->transact([&](backend::UserTransaction& tx) {
            if (auto row = tx.loadUser(uid))
                state = row->m_State;
            return backend::TxResult::Rollback;
        });
        return state;
    }

    engine::LogCapture m_Log;
    fs::path m_Dir;
    fs::path m_Data;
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

TEST_F(SettingFlow, TheLanguageRestartKeepsTheAccountAndTheDownloadedBundles) {
    auto first = Until("signed-in");
    ASSERT_TRUE(first);
    ASSERT_EQ(Seen("bundle-question"), 1) << "a fresh device downloads once";
    const auto cache = Cache();
    ASSERT_FALSE(cache.empty());

    m_Bot->m_Paused = true;
    UISetting* setting = OpenSetting();
    ASSERT_NE(setting, nullptr);
    // The id is shown and copied as it is.
    EXPECT_NE(setting->m_LabelOfUserId->text().find(first->Text("uuid")), std::string::npos);
    setting->OnTouchCopyId();
    EXPECT_EQ(static_cast<engine::HeadlessPlatform&>(m_App->platform()).clipboardText(), first->Text("uuid"));
    setting->OnTouchLanguage();
    Step();
    auto* popup = GameManager::Instance()->GetObject<UILanguagePopup>();
    ASSERT_NE(popup, nullptr);
    popup->SelectLanguage("English");
    popup->OnTouchConfirm();
    m_Bot->m_Paused = false;

    auto again = Until("signed-in", 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Text("uuid"), first->Text("uuid")) << "the same account";
    EXPECT_EQ(LocalizationSettings::Instance()->GetCurrentLanguage(), "English");
    ASSERT_TRUE(Until("bundle-complete", 2));
    EXPECT_EQ(Seen("bundle-question"), 1) << "nothing downloaded again";
    EXPECT_EQ(Cache(), cache) << "the cached bundles are the same files";
    EXPECT_EQ(DataManager::Instance().GetSettingData().LOGIN_TYPE, SettingData::kLOGIN_TYPE::Guest);
}

TEST_F(SettingFlow, DeletionAsksTwiceAndTheServerRefusesTheOldTokens) {
    auto first = Until("signed-in");
    ASSERT_TRUE(first);
    const std::string uuid = first->Text("uuid");
    const std::string idToken = IdToken();
    ASSERT_EQ(UserStatus(idToken), 200);

    m_Bot->m_Paused = true;
    UISetting* setting = OpenSetting();
    ASSERT_NE(setting, nullptr);
    setting->OnTouchDropAccount();
    Step();
    Confirm();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(ServerState(uuid), "active") << "one yes is not enough";
    Confirm();
    ASSERT_TRUE(Until("account-deleted"));
    m_Bot->m_Paused = false;

    EXPECT_EQ(ServerState(uuid), "deleted");
    EXPECT_EQ(UserStatus(idToken), 401);
    auto again = Until("signed-in", 2);
    ASSERT_TRUE(again) << "the title offers the sign-in again, and the bot takes a new guest account";
    EXPECT_NE(again->Text("uuid"), uuid);
}

}  // namespace
