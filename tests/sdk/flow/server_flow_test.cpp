// Sign-in and function calls against the real game server on loopback: the wire protocol both sides speak.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "backend/server/embedded_server.h"
#include "engine/json/json.h"
#include "engine/net/web_client.h"
#include "sdk/auth/http_auth_service.h"
#include "sdk/functions/http_function_service.h"
#include "tests/sdk/support/pump.h"

namespace {

using engine::json::Value;
using sdk::testing::pumpUntil;

// Starts the game server inside the test process with a new SQLite database and the fixture
// scripts and configuration, then points the client services at its loopback port.
class ServerFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("STORY_SOURCE_DIR");
        // Stops here because building a std::string from a null pointer below would be undefined.
        // A fatal failure in SetUp also keeps the test body from running.
        ASSERT_NE(source, nullptr);
        m_Dir = std::filesystem::temp_directory_path() / ("sdk_flow_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        backend::ServerOptions options;
        // The database lies in the directory emptied above, so no user or session of an earlier
        // run exists.
        options.m_Database = "sqlite:" + (m_Dir / "game.db").string();
        options.m_ScriptsDir = std::string(source) + "/tests/backend/fixtures/scripts";
        options.m_ConfigFile = std::string(source) + "/tests/backend/fixtures/config.json";
        const int port = m_Server.start(options);
        ASSERT_GT(port, 0);
        m_BaseUrl = "http://127.0.0.1:" + std::to_string(port);
    }
    void TearDown() override {
        m_Client.reset();  // closes the kept-alive connections, so the server stops at once
        m_Server.stop();
        std::filesystem::remove_all(m_Dir);
    }

    // Services built from these settings share one data folder, which is how a later one finds the
    // sign-in that an earlier one kept.
    sdk::HttpAuthService::Settings authSettings() const {
        sdk::HttpAuthService::Settings settings;
        settings.m_BaseUrl = m_BaseUrl;
        settings.m_DataFolder = m_Dir / "client";
        return settings;
    }

    // Starts the call and pumps the client until the handle is done. A refusal comes back as a
    // faulted result, so callers check m_Faulted before they read m_Data.
    sdk::FunctionResult call(sdk::FunctionService& functions, const std::string& name, std::string argument) {
        sdk::FunctionCall handle = functions.call(name, std::move(argument));
        EXPECT_TRUE(pumpUntil(*m_Client, [&] { return handle.isDone(); }));
        return handle.result();
    }

    // The uid is a parameter so that a test can also name a user other than the one signed in.
    std::string envelope(const std::string& uid, int api) const {
        return engine::json::dump(
            Value{{"UUID", uid}, {"LOCAL_DT", "1700000000000"}, {"API_TYPE", api}, {"SERVER_VERSION", 1}});
    }

    backend::EmbeddedServer m_Server;
    std::filesystem::path m_Dir;
    std::string m_BaseUrl;
    // Optional so that TearDown can destroy the client before it stops the server; in_place builds
    // it inside the optional without a copy or move.
    std::optional<engine::net::WebClient> m_Client{std::in_place};
};

TEST_F(ServerFlowTest, GuestSignsInFetchesTheRecordAndKeepsTheSession) {
    sdk::HttpAuthService auth(*m_Client, authSettings());
    sdk::HttpFunctionService functions(*m_Client, &auth, {m_BaseUrl, 30.0, {}});

    // Runs before anybody has signed in, so this function has to answer without a user.
    const auto status = call(functions, "onGetServerData", "");
    // The streamed text is evaluated only when the assertion fails, so front() is not called on
    // the empty error list of a good result.
    ASSERT_FALSE(status.m_Faulted) << status.m_Errors.front();
    EXPECT_TRUE(engine::json::parse(status.m_Data).has_value());

    std::optional<sdk::AuthResult> signedIn;
    auth.signInAnonymously([&](const sdk::AuthResult& r) { signedIn = r; });
    ASSERT_TRUE(pumpUntil(*m_Client, [&] { return signedIn.has_value(); }));
    ASSERT_TRUE(signedIn->ok()) << signedIn->m_Error;
    const std::string uid = auth.currentUser()->m_Uid;
    EXPECT_TRUE(auth.currentUser()->m_IsAnonymous);

    const auto record = call(functions, "user", envelope(uid, 1));
    ASSERT_FALSE(record.m_Faulted) << record.m_Errors.front();
    auto answer = engine::json::parse(record.m_Data);
    ASSERT_TRUE(answer && answer->is_object());
    // Errors can show at two levels: the call itself faults, or it succeeds and the answer holds
    // an ERROR member. Both have to be ruled out.
    EXPECT_FALSE(answer->contains("ERROR")) << record.m_Data;
    // The device session has been filled by the time the user call is done; the heartbeat below
    // depends on it.
    EXPECT_FALSE(functions.deviceSession().empty());

    // The heartbeat takes a dictionary and needs the session of the sign-in fetch.
    sdk::FunctionCall heartbeat =
        functions.call("onUpdateActiveDT", sdk::StringMap{{"UUID", uid}, {"PACKET", "1"}});
    ASSERT_TRUE(pumpUntil(*m_Client, [&] { return heartbeat.isDone(); }));
    ASSERT_FALSE(heartbeat.result().m_Faulted) << heartbeat.result().m_Errors.front();
    EXPECT_EQ(heartbeat.result().m_Data.find("ERROR"), std::string::npos) << heartbeat.result().m_Data;

    // A call naming another user is a fault with the server's reason.
    const auto forged = call(functions, "user", envelope("someone-else", 1));
    EXPECT_TRUE(forged.m_Faulted);
    // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(forged.m_Errors.front().rfind("PERMISSION_DENIED", 0), 0u);

    // The next start reloads the kept sign-in alone.
    sdk::HttpAuthService again(*m_Client, authSettings());
    ASSERT_TRUE(again.currentUser().has_value());
    std::optional<sdk::AuthResult> reloaded;
    again.reloadUser([&](const sdk::AuthResult& r) { reloaded = r; });
    ASSERT_TRUE(pumpUntil(*m_Client, [&] { return reloaded.has_value(); }));
    EXPECT_TRUE(reloaded->ok()) << reloaded->m_Error;
    // The same uid shows that the reload renewed the old account and did not create another guest.
    EXPECT_EQ(again.currentUser()->m_Uid, uid);
}

TEST_F(ServerFlowTest, ProviderSignInIsRefusedAndSignOutRevokes) {
    sdk::HttpAuthService auth(*m_Client, authSettings());
    std::optional<sdk::AuthResult> result;
    auth.signInWithCredential(sdk::Credential::playGames("code"),
                              [&](const sdk::AuthResult& r) { result = r; });
    ASSERT_TRUE(pumpUntil(*m_Client, [&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok());
    EXPECT_FALSE(auth.currentUser().has_value());

    // Without the reset, the next pump would see the old answer and return at once.
    result.reset();
    auth.signInAnonymously([&](const sdk::AuthResult& r) { result = r; });
    ASSERT_TRUE(pumpUntil(*m_Client, [&] { return result.has_value(); }));
    ASSERT_TRUE(result->ok());
    const auto keptFile = auth.sessionFile();
    // Read before signing out, because signOut removes the kept file.
    const std::string keptText = [&] {
        std::ifstream in(keptFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    auth.signOut();
    // signOut reports nothing back, so there is no condition to wait for. The predicate stays
    // false and the client is pumped until the limit of 500 runs out, which gives the request time
    // to reach the server.
    pumpUntil(
        *m_Client, [] { return false; }, 500);

    // The revoked refresh token no longer renews: a copy of the old kept file signs nobody in.
    std::filesystem::create_directories(keptFile.parent_path());
    std::ofstream(keptFile) << keptText;
    sdk::HttpAuthService stale(*m_Client, authSettings());
    // The restored file alone is enough to start signed in; only the reload asks the server and is
    // refused, which then clears the user.
    ASSERT_TRUE(stale.currentUser().has_value());
    std::optional<sdk::AuthResult> reloaded;
    stale.reloadUser([&](const sdk::AuthResult& r) { reloaded = r; });
    ASSERT_TRUE(pumpUntil(*m_Client, [&] { return reloaded.has_value(); }));
    EXPECT_FALSE(reloaded->ok());
    EXPECT_FALSE(stale.currentUser().has_value());
}

}  // namespace
