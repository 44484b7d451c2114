// Against the real game server started in-process on loopback (temporary SQLite database, the demo
// content's tables and config): after every request, accepted or refused, the client's copy of the record
// equals what a fresh sign-in fetch of the same account returns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "backend/server/embedded_server.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/json/json.h"
#include "engine/json/record_value.h"
#include "engine/net/web_client.h"
#include "engine/testing/headless_game.h"
#include "game/server/network_manager.h"
#include "game/user/data_manager.h"
#include "sdk/auth/http_auth_service.h"
#include "sdk/functions/http_function_service.h"

namespace {

namespace fs = std::filesystem;
using engine::json::Value;

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, in the namespace of the printed type,
// which is why the unnamed namespace is closed around it. A failed EXPECT_EQ on two records then
// shows both as written text.
void PrintTo(const UserData& record, std::ostream* out) {
    *out << engine::json::writeRecord(record);
}

namespace {

// Keeps just enough state to drive the tests: the uid that requests are sent under, a stopwatch,
// and two counters the fixture and the tests watch. Calls not overridden here keep the base class
// behaviour.
class FlowEnvironment : public ServerEnvironment {
public:
    std::int64_t ServerNow() const override {
        return NetworkManager::Instance() ? NetworkManager::Instance()->GetCurrentTime() : 0;
    }
    int UtcOffsetMinutesAt(std::int64_t) const override { return 0; }
    int PickMission(int) override { return 0; }
    void ClearTick() override { m_TickStart = engine::Time::realtimeSinceStartup(); }
    // Seconds since the last ClearTick, in real time: cleared at 12.0 and read at 15.5 it gives
    // 3.5.
    double Tick() const override { return engine::Time::realtimeSinceStartup() - m_TickStart; }
    std::string GetUUID() const override { return m_Uuid; }
    void ShowQuitPopup(int text) override { ++m_QuitPopups; }
    // Run() takes a rise of this counter as the end of a request, so it has to count each hide,
    // whatever the outcome of the request.
    void HideNetworkProgress() override { ++m_Finished; }

    double m_TickStart = 0.0;
    std::string m_Uuid;
    int m_QuitPopups = 0;
    int m_Finished = 0;
};

// Brings up a server, signs in a guest and fetches the record before each test, so that a test
// body starts with a client already in step with its server.
class RoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart; removing the folder first
        // drops what an aborted run with the same id left behind.
        m_Folder = fs::temp_directory_path() / ("round_trip_" + std::to_string(::getpid()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        const std::string source = STORY_TEST_SOURCE_DIR;
        // The demo config with the per-user rate limits lifted: the test calls faster than a player taps.
        std::ifstream in(source + "/content/server/config.json");
        Value config = Value::parse(in);
        config["server"]["perUser"] = {{"burst", 100000}, {"perSecond", 100000}};
        std::ofstream(m_Folder / "config.json") << config.dump();

        backend::ServerOptions options;
        options.m_Database = "sqlite:" + (m_Folder / "story.db").string();
        options.m_ScriptsDir = source + "/content/bundles/scripts";
        options.m_ConfigFile = (m_Folder / "config.json").string();
        options.m_Threads = 2;
        options.m_DbConnections = 2;
        // No port is set in the options; the one that start() returns goes into the base address
        // of both services, so they can be built only after this line.
        int port = m_Server.start(options);
        ASSERT_GT(port, 0);
        const std::string base = "http://127.0.0.1:" + std::to_string(port);

        m_Auth.emplace(m_Client,
                       sdk::HttpAuthService::Settings{base, m_Folder / "device", 30.0, 300.0, true, {}});
        // Takes the address of the auth service, so m_Auth has to be filled first and to outlive
        // this one.
        m_Functions.emplace(m_Client, &*m_Auth, sdk::HttpFunctionService::Settings{base, 30.0, {}});

        // The data manager is a singleton that outlives a test. It is disposed here so that the
        // next Instance() does not carry over the record of an earlier test.
        DataManager::Dispose();
        m_Environment = std::make_shared<FlowEnvironment>();
        DataManager::Instance().SetEnvironment(m_Environment);
        m_Network = engine::GameObject::create("NetworkManager")->addComponent<NetworkManager>();
        m_Network->SetEnvironment(m_Environment);
        m_Network->SetFunctionService(&*m_Functions);

        // An empty optional means "no answer yet", which a plain bool could not tell apart from an
        // answer without error.
        std::optional<bool> statusError;
        m_Network->ReqGetServerData([&](bool isError) { statusError = isError; });
        ASSERT_TRUE(WaitFor([&] { return statusError.has_value(); }));
        ASSERT_FALSE(*statusError);

        std::optional<sdk::AuthResult> signedIn;
        m_Auth->signInAnonymously([&](const sdk::AuthResult& result) { signedIn = result; });
        ASSERT_TRUE(WaitFor([&] { return signedIn.has_value(); }));
        ASSERT_TRUE(signedIn->ok()) << signedIn->m_Error;
        // The uid exists only once sign-in has succeeded, and GetUUID() hands it to the network
        // manager, so it is set before the user fetch below.
        m_Environment->m_Uuid = m_Auth->currentUser()->m_Uid;

        std::optional<bool> fetchError;
        // Fills the client's record for the first time; the comparisons in the tests start from
        // this state.
        m_Network->ReqUserGetAll(SettingData::kLOGIN_TYPE::Guest,
                                 [&](bool isError) { fetchError = isError; });
        ASSERT_TRUE(WaitFor([&] { return fetchError.has_value(); }));
        ASSERT_FALSE(*fetchError);
    }

    void TearDown() override {
        // Goes from the users to what they use: the function service holds a pointer to the auth
        // service, and both talk to the server, which is stopped before its database folder is
        // removed.
        DataManager::Dispose();
        m_Functions.reset();
        m_Auth.reset();
        m_Server.stop();
        fs::remove_all(m_Folder);
    }

    DataManager& Data() { return DataManager::Instance(); }

    // Steps frames until `reached` holds; the answers come over real HTTP, so frames pace at 1 ms.
    bool WaitFor(const std::function<bool()>& reached) {
        // A real-time limit of 20 seconds: an answer that does not come turns into a false result
        // and a failed assertion instead of a hanging test.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the first step, so one that already holds costs no frame.
        while (!reached()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_Game.step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Sends one request and waits for its routine to end (answered, refused or failed).
    void Run(const std::function<void()>& send) {
        // Read before sending, because a request may end inside send() itself: with 3 before and 4
        // right after, the wait is over at once. Read later, the count would already be 4 and the
        // wait would run into its limit.
        int before = m_Environment->m_Finished;
        send();
        // A failed ASSERT leaves only this function; the test that called Run() goes on with its
        // next statement.
        ASSERT_TRUE(WaitFor([&] { return m_Environment->m_Finished > before; }));
        // One more frame after the progress display was hidden, before the caller looks at the
        // record.
        m_Game.step(1);
    }

    // The record as a fresh sign-in fetch answers it, read by the same rules.
    UserData Fetch() {
        std::optional<sdk::FunctionResult> result;
        // Calls the function service directly instead of going through a request of the network
        // manager, so the answer does not reach the client's record and cannot hide a difference
        // in it.
        auto call = m_Functions->call("user", engine::json::dump(m_Network->GetDefaultNode(1)),
                                      [&](const sdk::FunctionResult& r) { result = r; });
        // EXPECT rather than ASSERT, since the fatal macros need a function that returns void.
        EXPECT_TRUE(WaitFor([&] { return result.has_value(); }));
        EXPECT_FALSE(result->m_Faulted);
        // A separate DataManager with a plain UserEnvironment: the answer is parsed by the game's
        // own code while the singleton stays untouched. The record is returned by value because
        // this object ends with the function.
        DataManager fresh(std::make_shared<UserEnvironment>());
        fresh.SetUserData(*engine::json::parse(result->m_Data), SettingData::kLOGIN_TYPE::Guest);
        return *fresh.GetUserData();
    }

    void ExpectSameAsServer(const char* step) {
        UserData server = Fetch();
        // A copy, so levelling the two times below leaves the client's real record as it is.
        UserData client = *Data().GetUserData();
        // The fetch itself writes the record (a new device session): its version and activity time move on.
        client.DT = server.DT;
        client.ACTIVE_DT = server.ACTIVE_DT;
        EXPECT_EQ(client, server) << step;
    }

    // Members are destroyed in reverse order, so the game declared first goes last, and the web
    // client outlives the two services built on it.
    engine::HeadlessGame m_Game;
    fs::path m_Folder;
    backend::EmbeddedServer m_Server;
    engine::net::WebClient m_Client;
    std::optional<sdk::HttpAuthService> m_Auth;
    std::optional<sdk::HttpFunctionService> m_Functions;
    std::shared_ptr<FlowEnvironment> m_Environment;
    NetworkManager* m_Network = nullptr;
};

}  // namespace

TEST_F(RoundTripTest, EveryRequestEndsInTheRecordTheServerHolds) {
    ExpectSameAsServer("sign-in");
    // Shows that the first comparison was not merely between two empty records.
    ASSERT_GT(Data().GetItemQty(200), 0) << "the new account's grants";

    struct Step {
        const char* m_Name;
        std::function<void(NetworkManager&)> m_Send;
    };
    // Only gives the callbacks somewhere to put their items; ObtainedItemsMatchWhatTheRecordGained
    // checks what such a list contains.
    std::deque<ItemQtyData> gained;
    // The order matters, as the steps share one account: story 100 is started before it is
    // cleared, and the mission is started before it is shortened and finished. Story 101 is not
    // started by any step, which is what its refusal rests on.
    const Step steps[] = {
        {"name", [](NetworkManager& n) { n.ReqInputName("  Mina ", nullptr); }},
        {"start prologue", [](NetworkManager& n) { n.ReqStartStory(100, nullptr); }},
        {"clear prologue", [&](NetworkManager& n) { n.ReqClearStory(100, {}, [&](auto q) { gained = q; }); }},
        {"hint", [](NetworkManager& n) { n.ReqUseHint(nullptr); }},
        {"attendance", [&](NetworkManager& n) { n.ReqAttendanceV2(1, false, [&](auto q) { gained = q; }); }},
        {"attendance again", [](NetworkManager& n) { n.ReqAttendanceV2(2, false, nullptr); }},
        {"mission start", [](NetworkManager& n) { n.ReqStartMission(nullptr); }},
        {"mission shorten", [](NetworkManager& n) { n.ReqReductionMission(false, nullptr); }},
        {"mission finish early", [](NetworkManager& n) { n.ReqFinishMission(nullptr); }},
        {"review", [](NetworkManager& n) { n.ReqReview(nullptr); }},
        {"tutorial", [](NetworkManager& n) { n.ReqTutorialClear(nullptr); }},
        {"costume off", [](NetworkManager& n) { n.ReqEquipCostume(0, nullptr); }},
        {"hint pack", [](NetworkManager& n) { n.ReqPurchase(901, NetworkManager::Callback{}); }},
        {"open all mail", [](NetworkManager& n) { n.ReqOpenMail(nullptr, nullptr); }},
        {"collect all mail", [&](NetworkManager& n) { n.ReqObtainMail(0, {}, [&](auto q) { gained = q; }); }},
        {"delete all mail", [](NetworkManager& n) { n.ReqDeleteMail(0, nullptr); }},
        {"no-ads", [](NetworkManager& n) { n.ReqPurchase(903, NetworkManager::Callback{}); }},
        {"rewarded ad", [](NetworkManager& n) { n.ReqShopRewardedAd(nullptr); }},
        {"episode reward", [](NetworkManager& n) { n.ReqObtainEpisodeReward(false, nullptr); }},
        {"offerwall", [](NetworkManager& n) { n.ReqOfferwall("offerwall", 10); }},
        {"invalid mail", [](NetworkManager& n) { n.ReqClearInvalidMail(nullptr); }},
        {"switched off: puzzle reward", [](NetworkManager& n) { n.ReqPuzzleReward(nullptr); }},
        {"refused: clear not started", [](NetworkManager& n) { n.ReqClearStory(101, {5}, nullptr); }},
        {"reset", [](NetworkManager& n) { n.ReqResetStory(nullptr); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.m_Name);
        // Sent without Run(), which would wait for m_Finished to rise; a fixed 30 frames are
        // stepped instead.
        if (std::string(step.m_Name) == "invalid mail") {
            step.m_Send(*m_Network);  // answers at once when nothing is invalid
            m_Game.step(30);
        } else {
            Run([&] { step.m_Send(*m_Network); });
        }
        // Compared after each step, so a difference is reported under the request that caused it
        // and not at the end of the list.
        ExpectSameAsServer(step.m_Name);
    }
    // The refused and switched-off requests must not be taken for a lost session.
    EXPECT_EQ(m_Environment->m_QuitPopups, 0);
    // The accepted requests did change the record.
    EXPECT_EQ(Data().GetUserData()->NAME, "Mina");
    EXPECT_NE(Data().GetUserData()->TUTORIAL, 0);
    EXPECT_NE(Data().GetUserData()->REVIEW, 0);
    EXPECT_EQ(Data().GetPurchaseHistory().Count(901), 1);
    // Attendance was sent twice, with 1 and then with 2, yet the count is 1: the repeated request
    // added nothing.
    EXPECT_EQ(Data().GetUserData()->ATTENDANCE.COUNT, 1);
}

TEST_F(RoundTripTest, ObtainedItemsMatchWhatTheRecordGained) {
    int before = Data().GetItemQty(200);
    std::optional<std::deque<ItemQtyData>> gained;
    Run([&] { m_Network->ReqAttendanceV2(1, false, [&](auto q) { gained = q; }); });
    // Stays empty if the callback never ran, which an empty list of items would not reveal.
    ASSERT_TRUE(gained);
    // Adds up all entries of item 200, since the list may name an item more than once: entries of
    // 5 and 3 must match a balance that rose by 8.
    int gems = 0;
    for (const auto& item : *gained)
        gems += item.ITEM_CODE == 200 ? item.QTY : 0;
    EXPECT_EQ(Data().GetItemQty(200) - before, gems);
    ExpectSameAsServer("attendance");
}

TEST_F(RoundTripTest, AnOlderSessionGetsTheQuitPopup) {
    // A second device signs in to the same account: this one's session is no longer the newest.
    sdk::HttpFunctionService other(m_Client, &*m_Auth,
                                   {"http://127.0.0.1:" + std::to_string(m_Server.port()), 30.0, {}});
    std::optional<sdk::FunctionResult> result;
    // Uses the same auth service and therefore the same account. This fetch opens a newer session
    // on the server, while the network manager goes on with the one from SetUp().
    auto call = other.call("user", engine::json::dump(m_Network->GetDefaultNode(1)),
                           [&](const sdk::FunctionResult& r) { result = r; });
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
    // A copy, not a reference, so that the last check compares with the state before the refused
    // request.
    const UserData before = *Data().GetUserData();
    bool done = false;
    // Run() still returns, because the progress display is hidden for a refused request too; the
    // request's own callback is what must stay silent.
    Run([&] { m_Network->ReqUseHint([&] { done = true; }); });
    EXPECT_FALSE(done);
    EXPECT_EQ(m_Environment->m_QuitPopups, 1);
    EXPECT_EQ(*Data().GetUserData(), before);
}
