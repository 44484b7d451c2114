/*
 * Runs the HTTP function service against an in-process protocol server, with bearer tokens from a
 * real auth service that has signed in anonymously. A test registers named handlers on the server,
 * starts a call, pumps the web client until the call reports done, and then compares the result
 * with the requests the server recorded. The auth service reads its clock from the fixture, so
 * token age can be moved without waiting. The server keeps its own list of valid tokens, which
 * lets a test make the two sides disagree. The last test leaves the token source out altogether.
 */
#include "sdk/functions/http_function_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "engine/json/json.h"
#include "engine/net/web_client.h"
#include "sdk/auth/http_auth_service.h"
#include "tests/sdk/support/protocol_server.h"
#include "tests/sdk/support/pump.h"

namespace {

using namespace std::chrono_literals;
using sdk::FunctionCall;
using sdk::FunctionResult;
using sdk::testing::ProtocolServer;
using sdk::testing::pumpFor;
using sdk::testing::pumpUntil;
using sdk::testing::RawReply;

// A signed-in client: the function service takes its bearer tokens from a real auth service.
class FunctionServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel from sharing one
        // stored session.
        m_Data = std::filesystem::temp_directory_path() /
                 ("sdk_functions_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Data);
        m_Server.onFunction("echo", [](const std::string& data) { return "got " + data; });
        // The lambda reads m_Now at each call, so adding to the member later ages the tokens
        // already held.
        m_Auth.emplace(m_Client, sdk::HttpAuthService::Settings{m_Server.baseUrl(), m_Data, 30.0, 300.0, true,
                                                                [this] { return m_Now; }});
        // Takes the address of the object inside m_Auth, so m_Auth has to be filled first and must
        // not be emplaced again while this service lives.
        m_Functions.emplace(m_Client, &*m_Auth,
                            sdk::HttpFunctionService::Settings{m_Server.baseUrl(), 30.0, {}});
        std::optional<sdk::AuthResult> signedIn;
        m_Auth->signInAnonymously([&](const sdk::AuthResult& r) { signedIn = r; });
        // A fatal failure here makes gtest skip the test body, so no test runs half signed in.
        ASSERT_TRUE(pumpUntil(m_Client, [&] { return signedIn.has_value(); }));
        ASSERT_TRUE(signedIn->ok()) << signedIn->m_Error;
    }
    void TearDown() override { std::filesystem::remove_all(m_Data); }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value; after a
    // timed-out wait the result is still read and returned.
    FunctionResult callAndWait(const std::string& name, const std::string& argument) {
        FunctionCall call = m_Functions->call(name, argument);
        EXPECT_TRUE(pumpUntil(m_Client, [&] { return call.isDone(); }));
        return call.result();
    }

    // Members are destroyed in reverse order: the services go before the client they use, and the
    // server goes last.
    ProtocolServer m_Server;
    engine::net::WebClient m_Client;
    std::chrono::steady_clock::time_point m_Now = std::chrono::steady_clock::now();
    std::filesystem::path m_Data;
    std::optional<sdk::HttpAuthService> m_Auth;
    std::optional<sdk::HttpFunctionService> m_Functions;
};

TEST_F(FunctionServiceTest, StringArgumentTravelsAsDataAndResultTextComesBack) {
    int callbacks = 0;
    FunctionResult seen;
    FunctionCall call = m_Functions->call("echo", "{\"API_TYPE\":1}", [&](const FunctionResult& r) {
        ++callbacks;
        seen = r;
    });
    ASSERT_TRUE(pumpUntil(m_Client, [&] { return call.isDone(); }));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(seen.m_Faulted);
    // The handler receives the JSON text of the data field, not the bare string. The argument
    // {"API_TYPE":1} is therefore echoed with outer quotes and escaped inner ones.
    EXPECT_EQ(seen.m_Data, "got \"{\\\"API_TYPE\\\":1}\"");
    const auto calls = m_Server.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].m_Path, "/functions/echo");
    EXPECT_EQ(calls[0].m_Body, "{\"data\":\"{\\\"API_TYPE\\\":1}\"}");
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(calls[0].m_Authorization.rfind("Bearer id-", 0), 0u);
}

TEST_F(FunctionServiceTest, DictionaryArgumentTravelsAsObject) {
    FunctionCall call = m_Functions->call("echo", sdk::StringMap{{"UUID", "u1"}, {"PACKET", "123"}});
    ASSERT_TRUE(pumpUntil(m_Client, [&] { return call.isDone(); }));
    // Data is an object here, not a quoted string, and its keys come back in sorted order although
    // UUID was passed first.
    EXPECT_EQ(call.result().m_Data, "got {\"PACKET\":\"123\",\"UUID\":\"u1\"}");
}

TEST_F(FunctionServiceTest, FailuresAreFaultsWithMessages) {
    m_Server.onFunctionRaw("limited", [](const std::string&) {
        return RawReply{429, "{\"error\":{\"status\":\"RESOURCE_EXHAUSTED\",\"message\":\"slow down\"}}"};
    });
    // Valid JSON with status 200 but without a result field, so the fault has to come from the
    // content and not from the status.
    m_Server.onFunctionRaw("garbled", [](const std::string&) { return RawReply{200, "{\"answer\":1}"}; });
    m_Server.onFunctionRaw("htmlError", [](const std::string&) {
        return RawReply{500, "<html>oops</html>"};
    });
    struct Case {
        const char* m_Name;
        const char* m_FirstError;
    };
    // A JSON error body gives "status: message", while a body that isn't JSON falls back to the
    // HTTP status. "missing" is never registered, so the server answers it with 404. The last name
    // would leave the functions path and is refused as a name.
    const Case cases[] = {
        {"limited", "RESOURCE_EXHAUSTED: slow down"},
        {"garbled", "INTERNAL: the answer of garbled carries no result text"},
        {"htmlError", "the call of htmlError failed: HTTP status 500"},
        {"missing", "NOT_FOUND: no such function"},
        {"../auth/token", "invalid function name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const FunctionResult result = callAndWait(c.m_Name, "");
        EXPECT_TRUE(result.m_Faulted);
        ASSERT_FALSE(result.m_Errors.empty());
        EXPECT_EQ(result.m_Errors.front(), c.m_FirstError);
        EXPECT_TRUE(result.m_Data.empty());
    }
    for (const auto& call : m_Server.calls()) {
        EXPECT_EQ(call.m_Path.find(".."), std::string::npos);
    }
}

TEST_F(FunctionServiceTest, SlowAnswerPastTheTimeOutIsAFault) {
    m_Server.onFunction("slow", [](const std::string&) {
        // Sleeps on a server thread for 1.5 s, five times the 0.3 s limit set below, while the
        // test thread goes on pumping.
        std::this_thread::sleep_for(1500ms);
        return std::string("late");
    });
    // A second service on the same client and auth service, so the short limit applies to this
    // call alone.
    sdk::HttpFunctionService quick(m_Client, &*m_Auth, {m_Server.baseUrl(), 0.3, {}});
    FunctionCall call = quick.call("slow", "");
    ASSERT_TRUE(pumpUntil(m_Client, [&] { return call.isDone(); }));
    EXPECT_TRUE(call.result().m_Faulted);
    ASSERT_FALSE(call.result().m_Errors.empty());
    EXPECT_EQ(call.result().m_Errors.front().rfind("DEADLINE_EXCEEDED", 0), 0u);
}

TEST_F(FunctionServiceTest, RejectedTokenIsRenewedOnceAndTheCallRepeated) {
    // Only the server forgets the token; by the client's clock it is still good, so the client
    // learns of it from a 401.
    m_Server.expireIdTokens();
    const FunctionResult result = callAndWait("echo", "x");
    EXPECT_FALSE(result.m_Faulted) << (result.m_Errors.empty() ? "" : result.m_Errors.front());
    EXPECT_EQ(m_Server.refreshCount(), 1);
    const auto calls = m_Server.calls();
    // The server records a request before it checks the token, so the refused call and its repeat
    // both count.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].m_Authorization, calls[1].m_Authorization);
}

TEST_F(FunctionServiceTest, TokenIsRenewedBeforeItExpires) {
    EXPECT_FALSE(callAndWait("echo", "a").m_Faulted);
    EXPECT_EQ(m_Server.refreshCount(), 0);
    // Of the 3600 s lifetime 200 s remain, so the token is still valid but close to its end.
    m_Now += std::chrono::seconds(3600 - 200);  // inside the renewal margin
    EXPECT_FALSE(callAndWait("echo", "b").m_Faulted);
    EXPECT_EQ(m_Server.refreshCount(), 1);
    const auto calls = m_Server.calls();
    ASSERT_EQ(calls.size(), 2u);  // no 401 round trip
    EXPECT_NE(calls[0].m_Authorization, calls[1].m_Authorization);
}

TEST_F(FunctionServiceTest, DeviceSessionFromTheSignInFetchGoesWithLaterCalls) {
    // The name matters: the server adds the device session header only to answers of "user".
    m_Server.onFunction("user", [](const std::string&) { return std::string("{}"); });
    EXPECT_FALSE(callAndWait("echo", "").m_Faulted);
    EXPECT_FALSE(callAndWait("user", "{\"API_TYPE\":1}").m_Faulted);
    EXPECT_FALSE(callAndWait("echo", "").m_Faulted);
    const auto calls = m_Server.calls();
    ASSERT_EQ(calls.size(), 3u);
    // The session is learned from the second answer, so the first call can't carry it and the
    // third must.
    EXPECT_EQ(calls[0].m_Session, "");
    EXPECT_EQ(calls[2].m_Session, "session-" + m_Auth->currentUser()->m_Uid);
    EXPECT_EQ(m_Functions->deviceSession(), calls[2].m_Session);
}

TEST_F(FunctionServiceTest, DroppedCallNeverCallsBack) {
    m_Server.onFunction("slow", [](const std::string&) {
        std::this_thread::sleep_for(300ms);
        return std::string("late");
    });
    bool called = false;
    {
        // The handle dies at the end of this block while the request is still running; dropping it
        // has to silence the callback just as cancel() does below.
        FunctionCall call = m_Functions->call("slow", "", [&](const FunctionResult&) { called = true; });
    }
    FunctionCall kept = m_Functions->call("slow", "", [&](const FunctionResult&) { called = true; });
    kept.cancel();
    // Longer than both 300 ms handlers one after the other, so a late callback would have had time
    // to show up.
    pumpFor(m_Client, 700);
    EXPECT_FALSE(called);
}

TEST_F(FunctionServiceTest, ServiceDestroyedWhileCallsRunIsSafe) {
    m_Server.onFunction("slow", [](const std::string&) {
        std::this_thread::sleep_for(300ms);
        return std::string("late");
    });
    bool called = false;
    FunctionCall call = m_Functions->call("slow", "", [&](const FunctionResult&) { called = true; });
    // The handle outlives its service: it stays readable but never becomes done, and its callback
    // is not called.
    m_Functions.reset();
    pumpFor(m_Client, 600);
    EXPECT_FALSE(called);
    EXPECT_FALSE(call.isDone());
}

TEST(FunctionServiceUnsignedTest, CallsWithoutTokenSourceCarryNoAuthorization) {
    ProtocolServer server;
    server.onFunction("onGetServerData", [](const std::string& data) { return data; });
    engine::net::WebClient client;
    // The base URL ends in a slash here. The call must still reach /functions/onGetServerData,
    // since the server's route wouldn't match a doubled slash.
    sdk::HttpFunctionService functions(client, nullptr, {server.baseUrl() + "/", 30.0, {}});
    FunctionCall call = functions.call("onGetServerData", "");
    ASSERT_TRUE(pumpUntil(client, [&] { return call.isDone(); }));
    EXPECT_FALSE(call.result().m_Faulted);
    EXPECT_EQ(call.result().m_Data, "\"\"");
    ASSERT_EQ(server.calls().size(), 1u);
    // The server checks a token only when the header is present, so a call without one goes
    // through.
    EXPECT_EQ(server.calls()[0].m_Authorization, "");
}

}  // namespace
