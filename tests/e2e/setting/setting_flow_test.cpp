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
#include "tests/e2e/in_process_game.h"

namespace fs = std::filesystem;

namespace {

// Drives the settings screen by hand inside a running game and checks what a restart leaves
// behind, on the device and on the server. Each test first lets the bot sign in, pauses it,
// presses the buttons itself and then lets the bot go on to a second sign-in. The helpers look at
// the result from three sides: the files of the bundle cache, the answers of the server over HTTP
// and the user's row in its database. Requests are answered through callbacks, so the helpers that
// send them step the game until the answer is in.
class SettingFlow : public InProcessGame {
protected:
    void SetUp() override {
        StartGame({.m_Prefix = "setting-flow", .m_Language = "Korean"},
                  [] { SettingScreens::Install(nullptr); });
    }

    // Every content bundle of the cache with its last write time (the bundle list under the platform's
    // folder is fetched again at every start, by design).
    std::map<std::string, fs::file_time_type> Cache() const {
        std::map<std::string, fs::file_time_type> files;
        // The iterator throws when the folder does not exist, so this may be called only once the
        // first download has made it.
        for (const auto& entry : fs::recursive_directory_iterator(m_Data / "bundles"))
            if (entry.is_regular_file() && entry.path().parent_path().filename() != "AOS")
                files[entry.path().string()] = entry.last_write_time();
        return files;
    }
    // One frame is stepped between the push and the lookup. The result may be null, so callers
    // check it before use.
    UISetting* OpenSetting() {
        GameManager::Instance()->PushLayer(Constants::kPATH_UI_SETTING, nullptr);
        Step();
        return GameManager::Instance()->GetObject<UISetting>();
    }
    // Presses the second button of the popup found, which is the yes of the deletion questions.
    // The ASSERT ends only this helper, not the test that calls it.
    static void Confirm() {
        UIPopUp* popup = engine::GameObject::findFirst<UIPopUp>(false);
        ASSERT_NE(popup, nullptr);
        popup->m_ButtonList.at(1)->m_Button->click();
    }
    // Gives the HTTP status the server answers for this token, or 0 when no answer came within the
    // frame limit; 0 matches neither the 200 nor the 401 the tests expect. The handle stays in
    // scope for the whole wait.
    long UserStatus(const std::string& idToken) {
        std::optional<long> status;
        auto handle = m_Web->send(
            engine::net::WebRequest::get(m_Url + "/auth/user").header("Authorization", "Bearer " + idToken),
            [&](const engine::net::WebResponse& r) { status = r.m_Status; });
        EXPECT_TRUE(StepUntil([&] { return status.has_value(); }));
        return status.value_or(0);
    }
    std::string IdToken() {
        // An optional tells "not answered yet" from an empty token, which also ends the wait.
        std::optional<std::string> id;
        m_Services->auth().fetchIdToken(false, [&](std::string token) { id = std::move(token); });
        EXPECT_TRUE(StepUntil([&] { return id.has_value(); }));
        return id.value_or("");
    }
    // Reads the account's row straight from the server's database file through a store of its own,
    // so the answer does not depend on what the game believes. It is empty when the store can't be
    // opened or has no such user.
    std::optional<std::string> ServerState(const std::string& uid) {
        auto store = backend::openStore(Database(), 1, 5000);
        std::optional<std::string> state;
        if (!store)
            return state;
        store->transact([&](backend::UserTransaction& tx) {
            if (auto row = tx.loadUser(uid))
                state = row->m_State;
            // The transaction only reads, so it is rolled back and leaves the running server's
            // data as it was.
            return backend::TxResult::Rollback;
        });
        return state;
    }
};

TEST_F(SettingFlow, TheLanguageRestartKeepsTheAccountAndTheDownloadedBundles) {
    auto first = Until("signed-in");
    ASSERT_TRUE(first);
    ASSERT_EQ(Seen("bundle-question"), 1) << "a fresh device downloads once";
    // Taken before the restart and compared after it: paths and write times must both match, so a
    // bundle that was added, removed or written again makes the maps differ.
    const auto cache = Cache();
    ASSERT_FALSE(cache.empty());

    // While paused, the bot leaves the buttons to the test; it is let go again once the language
    // is confirmed.
    m_Bot->m_Paused = true;
    UISetting* setting = OpenSetting();
    ASSERT_NE(setting, nullptr);
    // The id is shown and copied as it is.
    EXPECT_NE(setting->m_LabelOfUserId->text().find(first->Text("uuid")), std::string::npos);
    setting->OnTouchCopyId();
    // The cast holds because StartGame always builds the app on a HeadlessPlatform.
    EXPECT_EQ(static_cast<engine::HeadlessPlatform&>(m_App->platform()).clipboardText(), first->Text("uuid"));
    setting->OnTouchLanguage();
    Step();
    auto* popup = GameManager::Instance()->GetObject<UILanguagePopup>();
    ASSERT_NE(popup, nullptr);
    popup->SelectLanguage("English");
    popup->OnTouchConfirm();
    m_Bot->m_Paused = false;

    // Events are counted from the fixture's start and the list outlives the restart, so the
    // sign-in after it is number 2, not 1.
    auto again = Until("signed-in", 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Text("uuid"), first->Text("uuid")) << "the same account";
    EXPECT_EQ(LocalizationSettings::Instance()->GetCurrentLanguage(), "English");
    // The cache is compared only after the second start has finished with its bundles; an earlier
    // look could miss a file still to be written.
    ASSERT_TRUE(Until("bundle-complete", 2));
    EXPECT_EQ(Seen("bundle-question"), 1) << "nothing downloaded again";
    EXPECT_EQ(Cache(), cache) << "the cached bundles are the same files";
    EXPECT_EQ(DataManager::Instance().GetSettingData().LOGIN_TYPE, SettingData::kLOGIN_TYPE::Guest);
}

TEST_F(SettingFlow, DeletionAsksTwiceAndTheServerRefusesTheOldTokens) {
    auto first = Until("signed-in");
    ASSERT_TRUE(first);
    const std::string uuid = first->Text("uuid");
    // The token is fetched while the account is alive and shown to work with a 200, so the 401 at
    // the end can be put down to the deletion.
    const std::string idToken = IdToken();
    ASSERT_EQ(UserStatus(idToken), 200);

    m_Bot->m_Paused = true;
    UISetting* setting = OpenSetting();
    ASSERT_NE(setting, nullptr);
    setting->OnTouchDropAccount();
    Step();
    Confirm();
    // These frames pass between the two answers, so that the second question can come up before
    // the next Confirm looks for a popup.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(ServerState(uuid), "active") << "one yes is not enough";
    Confirm();
    // The bot stays paused until the deletion is reported, so both answers are the test's own.
    ASSERT_TRUE(Until("account-deleted"));
    m_Bot->m_Paused = false;

    EXPECT_EQ(ServerState(uuid), "deleted");
    EXPECT_EQ(UserStatus(idToken), 401);
    // The second sign-in must bring a different id: the same one would mean the deleted account
    // had come back.
    auto again = Until("signed-in", 2);
    ASSERT_TRUE(again) << "the title offers the sign-in again, and the bot takes a new guest account";
    EXPECT_NE(again->Text("uuid"), uuid);
}

}  // namespace
