// The storyserver program over HTTP: protocol, limits, hostile bodies, parallel players, and a hard kill.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "backend/store/store.h"
#include "tests/backend/http/server_process.h"
#include "tests/backend/support/postgres_cluster.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

namespace fs = std::filesystem;

// Runs the real storyserver as a child process and plays against it over HTTP with HttpPlayer,
// which keeps a copy of its record and merges each successful answer into it. The protocol and
// malformed-body tests judge the answers alone. The load and kill tests also tally the gems each
// player was told it has, then open the database directly and compare. Where a TempDir is used it
// is declared before the server, so it is destroyed after the process has been stopped and the
// database file outlives its user.
std::string sqliteIn(const TempDir& dir) {
    return "sqlite:" + (dir.path() / "game.db").string();
}

TEST(ServerFlow, ProtocolEndToEnd) {
    TempDir dir;
    ServerProcess server(sqliteIn(dir));
    ASSERT_TRUE(server.running());
    EXPECT_EQ(server.get("/health").m_Body, "{\"ok\":true}");

    HttpAnswer status = server.post("/functions/onGetServerData", "{\"data\":\"\"}");
    ASSERT_EQ(status.m_Status, 200);
    // The body is JSON whose result member is a string holding JSON again, so it has to be parsed
    // twice to reach the status fields.
    auto statusDoc = engine::json::parse(engine::json::parse(status.m_Body)->at("result").get<std::string>());
    EXPECT_TRUE((*statusDoc)["DT"].is_number_integer());
    EXPECT_EQ((*statusDoc)["PLATFORM"]["AOS"]["VERSION"]["8"]["SERVER_VERSION"], 1);
    EXPECT_FALSE((*statusDoc)["NOTICE"]["English"].contains("2")) << "ended notices are left out";

    HttpPlayer p(server);
    ASSERT_TRUE(p.signedIn());
    EXPECT_EQ(p.m_Record["ITEM"]["200"]["QTY"], 100);
    // Row 1 takes 50 of item 200. The next line reads the player's own copy, so it also checks
    // that the answer carried the new quantity: 100 - 50 = 50.
    EXPECT_FALSE(p.call("shop", 1, {{"INDEX", 1}}).contains("ERROR"));
    EXPECT_EQ(p.m_Record["ITEM"]["200"]["QTY"], 50);

    HttpAnswer user = server.get("/auth/user");
    EXPECT_EQ(user.m_Status, 401);
    EXPECT_EQ(server.post("/auth/signin/google", "{\"credential\":\"x\"}").m_Status, 501);
    EXPECT_EQ(server.post("/functions/user", "{\"data\":\"\"}", "not-a-token").m_Status, 401);

    // A second device signs in: the first one's next call is refused with 9000.
    std::string oldSession = p.m_Session;
    // Repeats by hand the fetch that HttpPlayer makes when it signs in: API type 1 with the token
    // but no session header. The server replies with a new session, while p goes on holding the
    // old one.
    engine::json::Value env = {{"UUID", p.m_Uid}, {"LOCAL_DT", "0"}, {"API_TYPE", 1}, {"SERVER_VERSION", 1}};
    HttpAnswer fetch =
        server.post("/functions/user", engine::json::Value{{"data", env.dump()}}.dump(), p.m_Token);
    EXPECT_NE(fetch.m_Session, oldSession);
    // The refusal is a game error inside an HTTP 200 answer, so call() returns the ERROR object
    // and not a FAULT.
    EXPECT_EQ(p.call("user", 8)["ERROR"]["CODE"], 9000);

    // Refresh rotates: the old refresh token stops working.
    HttpAnswer signUp = server.post("/auth/anonymous", "{}");
    auto tokens = engine::json::parse(signUp.m_Body);
    std::string refresh = (*tokens)["refreshToken"];
    // The first use of the refresh token succeeds and spends it; sending the very same token again
    // must give 401.
    HttpAnswer rotated = server.post("/auth/token", engine::json::Value{{"refreshToken", refresh}}.dump());
    EXPECT_EQ(rotated.m_Status, 200);
    EXPECT_EQ(server.post("/auth/token", engine::json::Value{{"refreshToken", refresh}}.dump()).m_Status,
              401);
}

TEST(ServerFlow, OversizedAndMalformedBodiesGetFaultsAndTheServerKeepsRunning) {
    TempDir dir;
    ServerProcess server(sqliteIn(dir));
    ASSERT_TRUE(server.running());
    HttpPlayer p(server);
    ASSERT_TRUE(p.signedIn());
    HttpAnswer big = server.post("/functions/user", std::string(70 * 1024, 'x'), p.m_Token, p.m_Session);
    EXPECT_EQ(big.m_Status, 413);

    // The fixed seed gives the same thousand bodies on every run, so a failure can be repeated.
    std::mt19937 rng(99);
    const std::vector<std::string> pieces{
        "{", "}",       "[",    "]",          "\"data\"",         ":",    ",", "\"", "null", "1e999",
        "-", "\\u0000", "\xff", "{\"data\":", "\"{\\\"UUID\\\":", "true", " "};
    for (int i = 0; i < 1000; ++i) {
        std::string body;
        // Each body joins 1 to 12 random pieces: broken JSON, an incomplete envelope, a number
        // beyond double range or a byte that is not valid UTF-8.
        int n = 1 + static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k)
            body += pieces[rng() % pieces.size()];
        HttpAnswer a =
            server.post(i % 2 ? "/functions/story" : "/functions/mail", body, p.m_Token, p.m_Session);
        // Status 0 means that no HTTP answer came back at all, as when the server died or hung on
        // this body.
        ASSERT_NE(a.m_Status, 0) << "no answer for " << body;
        // A status of 200 is let through unchecked here; any other status must still come with a
        // JSON body that has an error member.
        if (a.m_Status != 200) {
            auto fault = engine::json::parse(a.m_Body);
            ASSERT_TRUE(fault && fault->contains("error")) << a.m_Body;
        }
    }
    EXPECT_EQ(server.get("/health").m_Status, 200);
    // The player's token and session must still work after the flood, not just the health check.
    EXPECT_EQ(p.call("user", 8)["TUTORIAL"].is_number_integer(), true);
}

// A content tree built by storypack: the server serves it and takes its rules from the version's scripts
// bundle.
TEST(ServerFlow, RulesComeFromTheBuiltScriptsBundleOfTheServedVersion) {
    TempDir dir;
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    const std::string pack = sourceDir() + "/tests/tools/storypack/fixtures/good";
    const std::string out = (dir.path() / "content").string();
    // The paths of the pack and the output are in single quotes so that the shell keeps each as
    // one word even if it contains spaces.
    const std::string command =
        (build / "bin" / "storypack").string() + " build '" + pack + "' --out '" + out + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Value config = readJsonFile(fixtureConfig());
    // The configured bundle version must match the one the pack was built as, because the server
    // looks for its content under that number, as in /content/AOS/3 below.
    config["status"]["PLATFORM"]["AOS"]["VERSION"]["8"]["BUNDLE_VERSION"] = 3;  // the fixture pack's version
    const std::string configFile = (dir.path() / "config.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the server reads it.
    std::ofstream(configFile) << config.dump();

    // Passing arguments replaces the default --scripts and --config pair. No --scripts is given
    // here, so the rules can only come from the built content.
    ServerProcess server(sqliteIn(dir), {"--content", out, "--config", configFile});
    ASSERT_TRUE(server.running());
    HttpPlayer p(server);
    ASSERT_TRUE(p.signedIn());
    EXPECT_EQ(server.get("/content/AOS/3/BundleData.json").m_Status, 200);

    config["status"]["PLATFORM"]["AOS"]["VERSION"]["8"]["BUNDLE_VERSION"] = 4;  // never built
    std::ofstream(configFile) << config.dump();
    ServerProcess refused(sqliteIn(dir), {"--content", out, "--config", configFile});
    // A server that exits without printing its listening line leaves the port at 0, which is what
    // running() tests.
    EXPECT_FALSE(refused.running());
}

// Every player buys and collects in a loop (alternating between the servers when there are two); at the end
// its copy and the stored record must both equal what its answers said.
void runPlayers(const std::string& database, const ServerProcess& server, const ServerProcess* other,
                int players, std::chrono::milliseconds duration) {
    // The threads share these by reference: failures is atomic and expected is guarded by lock.
    // All threads are joined before the function goes on to read them.
    std::atomic<int> failures{0};
    std::mutex lock;
    std::vector<std::pair<std::string, int64_t>> expected;  // uid, gems
    std::vector<std::thread> threads;
    for (int i = 0; i < players; ++i) {
        threads.emplace_back([&] {
            HttpPlayer p(server, other);
            if (!p.signedIn()) {
                ADD_FAILURE() << "sign-in failed with HTTP " << p.m_LastStatus;
                ++failures;
                return;
            }
            // The expected gem count starts from the fetched record and from then on is counted
            // here, independently of the copy that call() maintains.
            int64_t gems = p.m_Record["ITEM"]["200"]["QTY"], tickets = 0;
            auto end = std::chrono::steady_clock::now() + duration;
            while (std::chrono::steady_clock::now() < end && gems >= 1) {
                // A transport fault leaves it open whether the purchase went through: send the same request
                // again (same record DT), which the server answers from its first answer if it was applied.
                auto bought = p.call("shop", 1, {{"INDEX", 6}});
                // A FAULT is not merged into the record, so its DT stays the same and the repeat
                // is recognisable. With two servers the call counter still advances, so the retry
                // goes to the other server, which must know the first answer through the shared
                // database.
                for (int retry = 0; retry < 50 && bought.contains("FAULT"); ++retry) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    bought = p.call("shop", 1, {{"INDEX", 6}});
                }
                if (bought.contains("FAULT")) {
                    ++failures;
                    return;
                }
                // A game error means nothing was bought, so the tally stays as it is and the loop
                // tries again until time runs out.
                if (bought.contains("ERROR"))
                    continue;
                // Row 6 costs one gem. A purchase is counted once however many retries it took, so
                // a double charge would show up as a difference at the end.
                gems -= 1;
                auto mails = p.call("mail", 2);
                for (int retry = 0; retry < 50 && mails.contains("FAULT"); ++retry) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    mails = p.call("mail", 2);
                }
                // The answer reports the total held, not the amount just collected, so tickets is
                // overwritten and not summed. Without OBTAIN_ITEM the last known total stands.
                if (mails.contains("OBTAIN_ITEM"))
                    tickets = mails["OBTAIN_ITEM"]["211"]["QTY"];
            }
            p.call("user", 8);  // one more answer, so the copy holds the latest DT
            if (p.m_Record["ITEM"]["200"]["QTY"] != gems)
                ++failures;
            // Zero means that no answer ever reported tickets, so there is nothing to compare.
            if (tickets != 0 && p.m_Record["ITEM"]["211"]["QTY"] != tickets)
                ++failures;
            std::lock_guard g(lock);
            expected.emplace_back(p.m_Uid, gems);
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    auto store = openStore(database, 1, 5000);
    ASSERT_TRUE(store);
    for (const auto& [uid, gems] : expected) {
        store->transact([&, &uid = uid, gems = gems](UserTransaction& tx) {
            auto row = tx.loadUser(uid);
            // A missing row and an unreadable record both end as nullopt, which fails the
            // expectation below without being dereferenced.
            auto record = row ? engine::json::parse(row->m_Record) : std::nullopt;
            EXPECT_TRUE(record && (*record)["ITEM"]["200"]["QTY"] == gems) << uid;
            // The check only reads, so the transaction is rolled back.
            return TxResult::Rollback;
        });
    }
}

TEST(ServerFlow, SixtyFourPlayersInParallelLoseAndDoubleNothing) {
    TempDir dir;
    ServerProcess server(sqliteIn(dir));
    ASSERT_TRUE(server.running());
    runPlayers(sqliteIn(dir), server, nullptr, 64, std::chrono::milliseconds(2000));
}

TEST(ServerFlow, SixtyFourPlayersOnTwoServersSharingOnePostgresDatabase) {
    // A machine without PostgreSQL skips the test, but a cluster that is installed and does not
    // start fails it.
    if (PostgresCluster::binDir().empty())
        GTEST_SKIP() << "PostgreSQL is not installed (no initdb/pg_ctl); ./dev setup installs it";
    std::string whyNot;
    PostgresCluster* cluster = PostgresCluster::shared(&whyNot);
    ASSERT_TRUE(cluster) << "the private PostgreSQL cluster did not start: " << whyNot;
    const std::string db = cluster->createDatabase();
    ASSERT_FALSE(db.empty());
    ServerProcess first(db), second(db);
    ASSERT_TRUE(first.running() && second.running());
    // Each player signs in on the first server and then alternates its calls, so consecutive steps
    // of one account are handled by different processes.
    runPlayers(db, first, &second, 64, std::chrono::milliseconds(2000));
}

TEST(ServerFlow, HardKillDuringLoadLosesNoCommittedAnswer) {
    TempDir dir;
    const std::string db = sqliteIn(dir);
    std::vector<std::pair<std::string, int64_t>> committed;  // uid, gems the last answer reported
    std::mutex lock;
    {
        // This block ends the server and its threads before the database is opened for checking.
        // After kill9() the destructor has no process left to stop.
        ServerProcess server(db);
        ASSERT_TRUE(server.running());
        std::atomic<bool> stop{false};
        std::atomic<int> answered{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 16; ++i) {
            threads.emplace_back([&] {
                HttpPlayer p(server);
                if (!p.signedIn())
                    return;
                int64_t last = p.m_Record["ITEM"]["200"]["QTY"];
                while (!stop) {
                    auto a = p.call("shop", 1, {{"INDEX", 6}});
                    // Only an answer with ITEM moves the last known total. Unlike runPlayers,
                    // nothing is retried here.
                    if (a.contains("ITEM")) {
                        last = a["ITEM"]["200"]["QTY"];
                        ++answered;
                    }
                    // Stopping at the first unanswered call is what limits the uncertainty to one
                    // purchase per player.
                    if (a.contains("FAULT") && a["FAULT"] == 0)
                        break;  // the server is gone
                }
                std::lock_guard g(lock);
                committed.emplace_back(p.m_Uid, last);
            });
        }
        // Killed in the middle of the load: once calls are being answered (a slow machine signs in later).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Waits for 50 answered purchases, but no longer than 30 seconds; the kill follows in
        // either case.
        while (answered < 50 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.kill9();
        // Set only after the kill. Set earlier, the players could finish their loops first and no
        // call would be in flight when the process dies.
        stop = true;
        for (auto& t : threads)
            t.join();
    }
    ASSERT_FALSE(committed.empty());
    auto store = openStore(db, 1, 5000);
    ASSERT_TRUE(store);
    for (const auto& [uid, gems] : committed) {
        store->transact([&](UserTransaction& tx) {
            auto row = tx.loadUser(uid);
            EXPECT_TRUE(row);
            auto record = row ? engine::json::parse(row->m_Record) : std::nullopt;
            if (!record) {
                ADD_FAILURE() << "the stored record of " << uid << " is missing or broken";
                return TxResult::Rollback;
            }
            // The last answer a player received was committed; at most one later call may have committed
            // without its answer arriving.
            int64_t stored = (*record)["ITEM"]["200"]["QTY"];
            // If the last answer said 73, the stored value may be 73, or 72 when one more purchase
            // was committed unanswered. A stored 74 would mean that an answered purchase was lost.
            EXPECT_TRUE(stored == gems || stored == gems - 1)
                << uid << " answered " << gems << " stored " << stored;
            return TxResult::Rollback;
        });
    }
    ServerProcess restarted(db);
    EXPECT_TRUE(restarted.running()) << "the database opens again after the kill";
}

}  // namespace
}  // namespace backend::testing
