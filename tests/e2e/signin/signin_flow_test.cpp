// Sign-in and the account actions in the whole game, in this process: the embedded server on loopback with a
// fresh database, the built demo content, the desktop services and the patient bot that accepts the download
// and signs in as a guest when the title offers the buttons. The tests read the game's events and the
// server's database.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "backend/server/admin.h"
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
#include "engine/ui/ui_system.h"
#include "game/assets/asset_environment.h"
#include "game/assets/bundle_manager.h"
#include "game/assets/packet_manager.h"
#include "game/environment/install_game_environment.h"
#include "game/frame/boot/boot_seams.h"
#include "game/frame/boot/first_scene.h"
#include "game/frame/boot/initialization.h"
#include "game/frame/game_manager.h"
#include "game/frame/preference_manager.h"
#include "game/screens/common/common_templates.h"
#include "game/screens/title/network_account.h"
#include "game/screens/title/title_templates.h"
#include "game/screens/title/ui_account_screens.h"
#include "game/screens/title/ui_bundle.h"
#include "game/services/backend_manager.h"
#include "game/services/event_log.h"
#include "game/tables/constants.h"
#include "game/tables/localization_settings.h"
#include "game/user/data_manager.h"
#include "sdk/desktop/desktop_services.h"
#include "tests/e2e/in_process_game.h"

namespace fs = std::filesystem;

namespace {

using kLOGIN_TYPE = SettingData::kLOGIN_TYPE;

class SignInFlow : public InProcessGame {
protected:
    void SetUp() override {
        InProcessGameOptions options;
        options.m_Prefix = "signin-flow";
        options.m_Language = "English";
        options.m_DeviceSpeaksLanguage = true;
        // The demo deployment, except that a guest account may be restored at once (not only after it has
        // been idle for a while), so that a test can restore an account it has just made.
        options.m_EditConfig = [](std::string config) {
            return std::regex_replace(config, std::regex(R"("restoreMode": "code",)"),
                                      R"("restoreMode": "code", "restoreIdleMs": 0,)");
        };
        StartGame(options, [this] {
            UIRestoreAccount::s_Restart = [] { Boot()->ReStart(); };
            m_Connect =
                BackendManager::OnConnect.subscribe([this](bool connecting) { m_Connected |= connecting; });
        });
    }

    void TearDown() override {
        BackendManager::OnConnect.unsubscribe(m_Connect);
        UIRestoreAccount::s_Restart = nullptr;
        InProcessGame::TearDown();
    }

    static Initialization* Boot() { return engine::GameObject::findFirst<Initialization>(true); }

    // The id token the game's sign-in holds now and the refresh token it keeps for the next start.
    std::pair<std::string, std::string> Tokens() {
        std::optional<std::string> id;
        m_Services->auth().fetchIdToken(false, [&](std::string token) { id = std::move(token); });
        EXPECT_TRUE(StepUntil([&] { return id.has_value(); }));
        std::ifstream in(m_Services->auth().sessionFile());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto session = engine::json::parse(text, "session");
        std::string refresh = session && session->is_object() ? session->value("refreshToken", "") : "";
        EXPECT_FALSE(id.value_or("").empty());
        EXPECT_FALSE(refresh.empty());
        return {id.value_or(""), refresh};
    }
    // The HTTP status of a call to the sign-in service.
    long Status(engine::net::WebRequest request) {
        std::optional<long> status;
        auto handle =
            m_Web->send(std::move(request), [&](const engine::net::WebResponse& r) { status = r.m_Status; });
        EXPECT_TRUE(StepUntil([&] { return status.has_value(); }));
        return status.value_or(0);
    }
    // Who the id token belongs to.
    long UserStatus(const std::string& idToken) {
        return Status(
            engine::net::WebRequest::get(m_Url + "/auth/user").header("Authorization", "Bearer " + idToken));
    }
    // A renewal with the refresh token (which, when it works, uses the token up).
    long RenewStatus(const std::string& refreshToken) {
        return Status(engine::net::WebRequest::postJson(
            m_Url + "/auth/token", engine::json::dump(engine::json::Value{{"refreshToken", refreshToken}})));
    }
    // A guest on another device who signed in once and chose a name.
    std::string OtherGuest(const std::string& name) {
        sdk::HttpAuthService::Settings settings;
        settings.m_BaseUrl = m_Url;
        settings.m_DataFolder = m_Dir / "other";
        sdk::HttpAuthService auth(*m_Web, settings);
        sdk::HttpFunctionService functions(*m_Web, &auth, {m_Url, 30.0, {}});
        std::optional<sdk::AuthResult> signedIn;
        auth.signInAnonymously([&](const sdk::AuthResult& r) { signedIn = r; });
        EXPECT_TRUE(StepUntil([&] { return signedIn.has_value(); }));
        if (!signedIn || !signedIn->ok() || !auth.currentUser())
            return {};
        std::string uid = auth.currentUser()->m_Uid;
        sdk::FunctionCall call = functions.call(
            "user", engine::json::dump(engine::json::Value{{"UUID", uid},
                                                           {"LOCAL_DT", "1700000000000"},
                                                           {"API_TYPE", 1},
                                                           {"SERVER_VERSION", 1},
                                                           {"NAME", name}}));
        EXPECT_TRUE(StepUntil([&] { return call.isDone(); }));
        EXPECT_FALSE(call.result().m_Faulted);
        return uid;
    }
    // A restore code for the account, as the operator issues it.
    std::string RestoreCode(const std::string& uid) {
        std::ostringstream out;
        EXPECT_EQ(backend::runAdmin({"--db", Database(), "restore-code", uid}, out), 0) << out.str();
        std::string code = out.str();
        while (!code.empty() && std::isspace(static_cast<unsigned char>(code.back())))
            code.pop_back();
        return code;
    }
    std::optional<backend::UserRow> ServerUser(const std::string& uid) {
        auto store = backend::openStore(Database(), 1, 5000);
        std::optional<backend::UserRow> row;
        if (!store)
            return row;
        store->transact([&](backend::UserTransaction& tx) {
            row = tx.loadUser(uid);
            return backend::TxResult::Rollback;
        });
        return row;
    }

    // What the settings screen does after the player said yes to sign-out (and after the deletion
    // request was answered): sign out of the service, forget the login type, save, restart at the title.
    void SignOutAndRestart() {
        BackendManager::Instance()->SignOut();
        DataManager::Instance().GetSettingData().LOGIN_TYPE = kLOGIN_TYPE::None;
        DataManager::Instance().SaveSettingData();
        Boot()->ReStart();
    }

    bool m_Connected = false;
    engine::Subscription m_Connect;
};

TEST_F(SignInFlow, FirstStartWithoutPlayGamesShowsTheButtonsAndTriesPlayGamesAgainNextTime) {
    for (int start = 1; start <= 2; ++start) {
        m_Connected = false;
        ASSERT_TRUE(Until("sign-in-buttons", start)) << "start " << start;
        // The Play Games sign-in was tried (and cancelled), not skipped for the buttons.
        EXPECT_TRUE(m_Connected) << "start " << start;
        EXPECT_EQ(NetworkAccount::LoginType(), kLOGIN_TYPE::PlayGames);
        EXPECT_EQ(Seen("signed-in"), 0);
        EXPECT_TRUE(DataManager::Instance().GetSettingData().IS_FIRST_CONNECTION);
        // What the next start reads.
        DataManager::Instance().LoadSettingData();
        EXPECT_TRUE(DataManager::Instance().GetSettingData().IS_FIRST_CONNECTION) << "start " << start;
        EXPECT_EQ(DataManager::Instance().GetSettingData().LOGIN_TYPE, kLOGIN_TYPE::None);
        if (start == 1)
            Boot()->ReStart();
    }
    // The guest button still signs in, and only then is the first connection over.
    ASSERT_TRUE(Until("signed-in"));
    EXPECT_FALSE(DataManager::Instance().GetSettingData().IS_FIRST_CONNECTION);
}

TEST_F(SignInFlow, ARestoreCodeOfAnotherGuestRestartsIntoThatGuestsRecord) {
    std::string other = OtherGuest("Mira");
    ASSERT_FALSE(other.empty());
    auto first = Until("signed-in");
    ASSERT_TRUE(first);
    std::string uuid = first->Text("uuid");
    ASSERT_NE(uuid, other);
    ASSERT_NE(DataManager::Instance().GetUserData()->NAME, "Mira");
    std::string code = RestoreCode(other);
    ASSERT_FALSE(code.empty());

    UIRestoreAccount* screen = nullptr;
    GameManager::Instance()->Push<UIRestoreAccount>([&](UIRestoreAccount* s) { screen = s; },
                                                    Constants::kPATH_UI_RESTORE_ACCOUNT);
    ASSERT_NE(screen, nullptr);
    // Typed with blanks around it; the bot confirms the popup that says it worked, and the game restarts.
    screen->Restore("  " + code + "\t");
    auto again = Until("signed-in", 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Text("uuid"), uuid);
    EXPECT_EQ(std::string(GameManager::Instance()->GetTopLayer()->type().m_Name), "UITitle");
    EXPECT_FALSE(GameManager::Instance()->HasKey<UIRestoreAccount>());
    EXPECT_EQ(DataManager::Instance().GetUserData()->NAME, "Mira");
    auto taken = ServerUser(other);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->m_State, "deleted");
}

TEST_F(SignInFlow, SignOutRestartsAtTheTitleAndTheServerRefusesTheOldSignIn) {
    auto first = Until("signed-in");
    ASSERT_TRUE(first);
    auto [idToken, refreshToken] = Tokens();
    ASSERT_EQ(UserStatus(idToken), 200);

    // The settings screen's sign-out, after its yes/no question (that screen does not exist yet).
    SignOutAndRestart();
    ASSERT_TRUE(Until("sign-in-buttons", 2));
    EXPECT_EQ(std::string(GameManager::Instance()->GetTopLayer()->type().m_Name), "UITitle");
    EXPECT_EQ(BackendManager::Instance()->GetUUID(), "");
    EXPECT_FALSE(fs::exists(m_Services->auth().sessionFile()));
    // The bot takes the guest button again: a new account, and the old sign-in is dead on the server.
    auto again = Until("signed-in", 2);
    ASSERT_TRUE(again);
    EXPECT_NE(again->Text("uuid"), first->Text("uuid"));
    EXPECT_EQ(UserStatus(idToken), 401);
    EXPECT_EQ(RenewStatus(refreshToken), 401);
    // The old account itself is still there.
    auto old = ServerUser(first->Text("uuid"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->m_State, "active");
}

TEST_F(SignInFlow, DeletingTheAccountRestartsAtTheTitleAndTheServerForgetsIt) {
    auto first = Until("signed-in");
    ASSERT_TRUE(first);
    std::string uuid = first->Text("uuid");
    auto [idToken, refreshToken] = Tokens();

    // The settings screen's deletion, after its yes/no question (that screen does not exist yet).
    bool answered = false;
    NetworkAccount::ReqDropAccount([&](bool deleted) {
        answered = true;
        EXPECT_TRUE(deleted);
        SignOutAndRestart();
    });
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    auto gone = ServerUser(uuid);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->m_State, "deleted");
    EXPECT_EQ(gone->m_Record, "{}");
    ASSERT_TRUE(Until("sign-in-buttons", 2));
    EXPECT_EQ(std::string(GameManager::Instance()->GetTopLayer()->type().m_Name), "UITitle");
    auto again = Until("signed-in", 2);
    ASSERT_TRUE(again);
    EXPECT_NE(again->Text("uuid"), uuid);
    EXPECT_EQ(again->Text("login_type"), "Guest");
    EXPECT_EQ(UserStatus(idToken), 401);
    EXPECT_EQ(RenewStatus(refreshToken), 401);
}

}  // namespace
