/*
 * Runs the HTTP sign-in service against a local protocol server and checks what it keeps in
 * memory, on disk and on the server; the last test covers the platform sign-in, which answers
 * without a server. A test starts a call and pumps the web client until the callback has run, or
 * skips the pumping to show that the answer came at once. Time is a fixture member that tests move
 * forward to age tokens. A restart is played by building another service over the same data
 * folder.
 */
#include "sdk/auth/http_auth_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/log.h"
#include "engine/net/web_client.h"
#include "sdk/auth/platform_sign_in.h"
#include "tests/sdk/support/protocol_server.h"
#include "tests/sdk/support/pump.h"

namespace {

using sdk::AuthResult;
using sdk::HttpAuthService;
using sdk::testing::ProtocolServer;
using sdk::testing::pumpUntil;

class AuthServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name is part of the path as well as the process id, so neither tests in one
        // process nor parallel processes share a kept session.
        m_Data = std::filesystem::temp_directory_path() /
                 ("sdk_auth_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Data);
    }
    void TearDown() override { std::filesystem::remove_all(m_Data); }

    HttpAuthService::Settings settings() {
        // The clock reads m_Now on each call, so moving m_Now also changes the time for services
        // already built. It captures the fixture, so a service must not outlive it.
        return {m_Server.baseUrl(), m_Data, 30.0, 300.0, true, [this] { return m_Now; }};
    }

    // Passes a callback to start and pumps until it has stored a result, which also covers an
    // answer given at once. Without an answer the expectation fails and the caller gets a result
    // with an error text, not a read of an empty optional.
    AuthResult wait(const std::function<void(sdk::AuthCallback)>& start) {
        std::optional<AuthResult> result;
        start([&](const AuthResult& r) { result = r; });
        EXPECT_TRUE(pumpUntil(m_Client, [&] { return result.has_value(); }));
        return result.value_or(AuthResult{"no answer"});
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    ProtocolServer m_Server;
    engine::net::WebClient m_Client;
    std::chrono::steady_clock::time_point m_Now = std::chrono::steady_clock::now();
    std::filesystem::path m_Data;
};

TEST_F(AuthServiceTest, AnonymousSignInIsKeptPrivatelyAndNeverLogged) {
    // Capturing starts before the service exists, and the level is lowered to Debug, so the most
    // detailed messages of its whole life are searched too.
    engine::LogCapture capture;
    engine::setLogLevel(engine::LogLevel::Debug);
    HttpAuthService auth(m_Client, settings());
    EXPECT_FALSE(auth.currentUser().has_value());
    EXPECT_TRUE(wait([&](auto done) { auth.signInAnonymously(done); }).ok());
    ASSERT_TRUE(auth.currentUser().has_value());
    EXPECT_TRUE(auth.currentUser()->m_IsAnonymous);
    EXPECT_FALSE(auth.currentUser()->m_Uid.empty());

    struct stat info {};
    ASSERT_EQ(::stat(auth.sessionFile().c_str(), &info), 0);
    // The mask drops the file type bits of st_mode; 0600 leaves reading and writing to the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    // Renew, reload and sign out too, so every path that handles a token has run.
    m_Now += std::chrono::hours(2);
    EXPECT_TRUE(wait([&](auto done) { auth.reloadUser(done); }).ok());
    auth.signOut();
    // signOut takes no callback, so the server's count shows when the request has arrived. Pumping
    // until then puts the messages of that request into the capture as well.
    pumpUntil(m_Client, [&] { return m_Server.signOutCount() == 1; });
    engine::setLogLevel(engine::LogLevel::Info);
    for (const auto& secret : m_Server.issuedSecrets()) {
        // The failure message does not print the token, which would put it into the test output.
        EXPECT_FALSE(capture.contains(secret)) << "a token reached the log";
    }
}

TEST_F(AuthServiceTest, KeptSignInSurvivesARestartAndReloadsAlone) {
    std::string uid;
    {
        // The scope ends this service without signing out, so its session file stays for the next
        // one.
        HttpAuthService first(m_Client, settings());
        ASSERT_TRUE(wait([&](auto done) { first.signInAnonymously(done); }).ok());
        uid = first.currentUser()->m_Uid;
    }
    HttpAuthService second(m_Client, settings());
    // The user comes from the kept file in the constructor, before any request is made.
    ASSERT_TRUE(second.currentUser().has_value());
    EXPECT_EQ(second.currentUser()->m_Uid, uid);
    EXPECT_TRUE(wait([&](auto done) { second.reloadUser(done); }).ok());
    EXPECT_EQ(m_Server.refreshCount(), 1);  // the id token is not kept; the refresh token is
    EXPECT_TRUE(second.currentUser()->m_IsAnonymous);

    // The renewal rotated the refresh token: a third start uses the new one.
    HttpAuthService third(m_Client, settings());
    EXPECT_TRUE(wait([&](auto done) { third.reloadUser(done); }).ok());
}

TEST_F(AuthServiceTest, RefusedKeptSignInSignsOutAndForgetsTheFile) {
    {
        HttpAuthService first(m_Client, settings());
        ASSERT_TRUE(wait([&](auto done) { first.signInAnonymously(done); }).ok());
    }
    // Only the server forgets; the file is still well formed. The second service therefore starts
    // signed in and learns of the refusal when it reloads.
    m_Server.forgetRefreshTokens();
    HttpAuthService second(m_Client, settings());
    ASSERT_TRUE(second.currentUser().has_value());
    EXPECT_FALSE(wait([&](auto done) { second.reloadUser(done); }).ok());
    EXPECT_FALSE(second.currentUser().has_value());
    EXPECT_FALSE(std::filesystem::exists(second.sessionFile()));
}

TEST_F(AuthServiceTest, UnreadableKeptSignInStartsSignedOutAndIsSetAside) {
    const auto file = m_Data / "auth" / "session.json";
    auto aside = file;
    // Appending with += gives "session.json.broken" in the same directory, where / would add a
    // path level.
    aside += ".broken";
    // Four ways to be unusable: broken JSON, a missing refreshToken, a root that is not an object,
    // and a uid that is not text.
    for (const char* text : {"{not json", "{\"uid\":\"u\"}", "[1,2]", "{\"uid\":5,\"refreshToken\":\"r\"}"}) {
        SCOPED_TRACE(text);
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the service reads it.
        std::ofstream(file) << text;
        // A new capture for each round keeps the message of an earlier round from satisfying the
        // check below.
        engine::LogCapture capture;
        HttpAuthService auth(m_Client, settings());
        EXPECT_FALSE(auth.currentUser().has_value());
        EXPECT_TRUE(capture.contains("kept sign-in"));
        EXPECT_FALSE(std::filesystem::exists(file));
        std::ifstream kept(aside);
        // From the second round on, an older .broken file is already there; finding the current
        // text shows that it was replaced.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
        // A new sign-in is kept in a new file beside the one set aside.
        ASSERT_TRUE(wait([&](auto done) { auth.signInAnonymously(done); }).ok());
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_TRUE(std::filesystem::exists(aside));
        auth.signOut();
    }
}

TEST_F(AuthServiceTest, ReloadWithoutUserFailsAtOnce) {
    HttpAuthService auth(m_Client, settings());
    std::optional<AuthResult> result;
    auth.reloadUser([&](const AuthResult& r) { result = r; });
    // Nothing was pumped, so the callback must have run inside reloadUser.
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->ok());
}

TEST_F(AuthServiceTest, ConcurrentTokenRequestsShareOneRenewal) {
    HttpAuthService auth(m_Client, settings());
    ASSERT_TRUE(wait([&](auto done) { auth.signInAnonymously(done); }).ok());
    // Two hours make the token of the sign-in too old to hand out, so the requests below need a
    // renewal.
    m_Now += std::chrono::hours(2);
    std::vector<std::string> tokens;
    for (int i = 0; i < 3; ++i) {
        // All three requests are made before any pumping, so they are waiting together when the
        // one renewal is answered.
        auth.fetchIdToken(false, [&](std::string token) { tokens.push_back(token); });
    }
    ASSERT_TRUE(pumpUntil(m_Client, [&] { return tokens.size() == 3; }));
    EXPECT_EQ(m_Server.refreshCount(), 1);
    EXPECT_FALSE(tokens[0].empty());
    EXPECT_EQ(tokens[0], tokens[1]);
    EXPECT_EQ(tokens[1], tokens[2]);
}

TEST_F(AuthServiceTest, SignOutForgetsTheUserAndRevokesOnTheService) {
    HttpAuthService auth(m_Client, settings());
    ASSERT_TRUE(wait([&](auto done) { auth.signInAnonymously(done); }).ok());
    auth.signOut();
    // The local state is cleared before signOut returns; the server hears of it later, while the
    // client is pumped.
    EXPECT_FALSE(auth.currentUser().has_value());
    EXPECT_FALSE(std::filesystem::exists(auth.sessionFile()));
    ASSERT_TRUE(pumpUntil(m_Client, [&] { return m_Server.signOutCount() == 1; }));
    std::optional<std::string> token;
    auth.fetchIdToken(false, [&](std::string t) { token = t; });
    // With nobody signed in, the answer is an empty token, given at once.
    ASSERT_TRUE(token.has_value());
    EXPECT_TRUE(token->empty());
}

TEST_F(AuthServiceTest, LinkAddsTheProviderOrReportsTheRefusal) {
    HttpAuthService auth(m_Client, settings());
    ASSERT_TRUE(wait([&](auto done) { auth.signInAnonymously(done); }).ok());
    const AuthResult refused =
        wait([&](auto done) { auth.linkWithCredential(sdk::Credential::playGames("bad"), done); });
    // The error joins the server's code and its message with a colon. A refused link leaves the
    // anonymous user as it was.
    EXPECT_EQ(refused.m_Error, "INVALID_CREDENTIAL: credential refused");
    EXPECT_TRUE(auth.currentUser()->m_IsAnonymous);

    EXPECT_TRUE(wait([&](auto done) {
                    auth.linkWithCredential(sdk::Credential::playGames("good-credential"), done);
                }).ok());
    ASSERT_EQ(auth.currentUser()->m_Providers.size(), 1u);
    EXPECT_EQ(auth.currentUser()->m_Providers[0].m_ProviderId, sdk::kPROVIDER_PLAY_GAMES);
    // Linking a provider turns the same user from anonymous into a lasting one.
    EXPECT_FALSE(auth.currentUser()->m_IsAnonymous);

    // The kept sign-in carries the provider entries to the next start.
    HttpAuthService again(m_Client, settings());
    ASSERT_EQ(again.currentUser()->m_Providers.size(), 1u);
}

TEST_F(AuthServiceTest, ProviderSignInRefusedByTheServiceKeepsNobodySignedIn) {
    HttpAuthService auth(m_Client, settings());
    const AuthResult result =
        wait([&](auto done) { auth.signInWithCredential(sdk::Credential::facebook("tok"), done); });
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(auth.currentUser().has_value());
    std::optional<AuthResult> invalid;
    // The provider id "../x" is refused locally: the callback has run without any pumping, so no
    // server answer was needed.
    auth.signInWithCredential(sdk::Credential::oauth("../x", "t", "", ""),
                              [&](const AuthResult& r) { invalid = r; });
    ASSERT_TRUE(invalid.has_value());
    EXPECT_EQ(invalid->m_Error, "invalid credential");
}

TEST_F(AuthServiceTest, DependencyCheckFollowsItsSetting) {
    for (const char* setting :
         {"{}", "{\"dependencies\":\"available\"}", "{\"dependencies\":\"unavailable\"}"}) {
        auto s = settings();
        HttpAuthService::applySettings(s, setting);
        HttpAuthService auth(m_Client, s);
        std::optional<sdk::DependencyStatus> status;
        auth.checkAndFixDependencies([&](sdk::DependencyStatus st) { status = st; });
        ASSERT_TRUE(status.has_value());
        // Compares two booleans so that one check serves all three settings. "{}" and "available"
        // expect true, which makes available the default; "unavailable" expects false.
        EXPECT_EQ(*status == sdk::DependencyStatus::Available,
                  std::string(setting) != "{\"dependencies\":\"unavailable\"}")
            << setting;
    }
}

TEST(PlatformSignInTest, DesktopProvidersAnswerNotSignedInAtOnce) {
    sdk::PlatformSignIn platform;
    std::optional<bool> signedIn;
    platform.authenticate([&](bool ok, std::string message) {
        signedIn = ok;
        EXPECT_FALSE(message.empty());
    });
    ASSERT_TRUE(signedIn.has_value());
    EXPECT_FALSE(*signedIn);
    EXPECT_FALSE(platform.isAuthenticated());
    std::optional<std::string> code, token, appleError;
    platform.requestServerSideAccess(false, [&](std::string c) { code = c; });
    platform.socialAuthenticate([&](std::string t) { token = t; });
    platform.appleSignIn([&](std::string error, std::string) { appleError = error; });
    // The three callbacks have to run at once even though there is nothing to give. The code and
    // token are then empty, while the Apple answer carries an error text.
    ASSERT_TRUE(code && token && appleError);
    EXPECT_TRUE(code->empty());
    EXPECT_TRUE(token->empty());
    EXPECT_FALSE(appleError->empty());

    sdk::PlatformSignIn::Settings available;
    sdk::PlatformSignIn::applySettings(available, R"({"available":true,"serverAuthCode":"code-1"})");
    sdk::PlatformSignIn scripted(available);
    // signedIn still holds false from the first object, so reading true below proves that this
    // callback ran.
    scripted.authenticate([&](bool ok, std::string) { signedIn = ok; });
    scripted.requestServerSideAccess(false, [&](std::string c) { code = c; });
    EXPECT_TRUE(*signedIn);
    EXPECT_EQ(*code, "code-1");
}

}  // namespace
