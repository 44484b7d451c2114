// soak_bench: bots buy and collect for a set time against one or two servers, then every answered charge and
// grant must be in the records exactly once, and nothing else.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backend/server/embedded_server.h"
#include "backend/store/store.h"
#include "bench/server-load/load_client.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::json::Value;

constexpr int kGOODS_ROW = 6;  // a shop row of the fixture tables: 1 gem for a goods mail
constexpr int kGEM = 200;
constexpr int kTICKET = 211;  // what that mail holds
// Extra tries after the first, so a request is sent at most 51 times; with 20 ms after each fault
// a bot waits at least about a second before giving up.
constexpr int kRETRIES = 50;

struct Options {
    int m_Bots = 64;
    double m_Seconds = 60;
    std::string m_Database;  // empty = SQLite in a temporary folder
    int m_Port = 0;          // servers already running (on m_Database), e.g. behind a balancer
};

// What one bot was told, kept apart from what the store holds; check compares the two after the
// run.
struct Tally {
    std::string m_Uid;
    int64_t m_Gems = 0;   // as the last answer said
    int m_Charges = 0;    // answered purchases
    int m_Grants = 0;     // answered collects that granted tickets
    int m_Faults = 0;     // transport faults (each followed by the same request again)
    bool m_Lost = false;  // a request that never got an answer
};

int64_t epochMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One client run by one thread. It holds a connection for each port and moves to the next at each
// attempt, so with two servers on one database the consecutive requests of one player reach
// different servers.
class Bot {
public:
    Bot(const std::vector<int>& ports) {
        for (int port : ports)
            m_Clients.push_back(std::make_unique<bench::LoadClient>("127.0.0.1", port));
    }

    bool signIn() {
        bench::Reply r = m_Clients[0]->post("/auth/anonymous", "{}", "", "");
        auto tokens = engine::json::parse(r.m_Body);
        if (r.m_Status != 200 || !tokens || !tokens->is_object())
            return false;
        m_Tally.m_Uid = tokens->value("uid", std::string());
        m_Token = tokens->value("idToken", std::string());
        Value record = call("user", 1, Value::object());
        m_Tally.m_Gems = record["ITEM"][std::to_string(kGEM)].value("QTY", int64_t{0});
        return !m_Session.empty();
    }

    // Buys one goods mail and collects it, over and over. The time is checked between rounds, so a
    // purchase made just before the end still gets its collect. A purchase answer without ITEM is
    // not counted and the loop tries again; a lost request ends the bot, as its tally can no
    // longer be matched with certainty.
    void play(Clock::time_point end) {
        while (Clock::now() < end && m_Tally.m_Gems > 0 && !m_Tally.m_Lost) {
            Value bought = call("shop", 1, {{"INDEX", kGOODS_ROW}});
            if (!bought.contains("ITEM"))
                continue;
            ++m_Tally.m_Charges;
            // Takes the balance from the answer instead of subtracting a price, so check compares
            // the server's last word with its own record.
            m_Tally.m_Gems = bought["ITEM"][std::to_string(kGEM)].value("QTY", int64_t{0});
            Value collected = call("mail", 2, Value::object());
            if (collected.contains("OBTAIN_ITEM"))
                ++m_Tally.m_Grants;
        }
    }

    const Tally& tally() const { return m_Tally; }

private:
    // One call, sent again unchanged (same record DT) after a transport fault.
    Value call(const std::string& function, int api, const Value& members) {
        Value env = {{"UUID", m_Tally.m_Uid}, {"LOCAL_DT", "0"}, {"API_TYPE", api}, {"SERVER_VERSION", 1}};
        if (m_Dt != 0)
            env["DT"] = std::to_string(m_Dt);
        for (const auto& [k, v] : members.items())
            env[k] = v;
        // Built before the loop, so every repeat has the same body. A fault does not tell whether
        // the request was carried out; the repeat puts to the test that it is then charged once,
        // not twice.
        const std::string body = Value{{"data", env.dump()}}.dump();
        for (int attempt = 0; attempt <= kRETRIES; ++attempt) {
            // m_Turn moves on with each attempt, not each call: with two clients the turns 0, 1, 2
            // use clients 0, 1, 0, so a repeat goes to the other server.
            bench::LoadClient& client = *m_Clients[m_Turn++ % m_Clients.size()];
            bench::Reply r = client.post("/functions/" + function, body, m_Token, m_Session);
            if (!r.m_Session.empty())
                m_Session = r.m_Session;
            auto parsed = engine::json::parse(r.m_Body);
            // No connection gives status 0 and lands here with every other status but 200, so an
            // HTTP error is also repeated and counted as a fault.
            if (r.m_Status != 200 || !parsed || !(*parsed)["result"].is_string()) {
                ++m_Tally.m_Faults;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            Value answer = engine::json::parse((*parsed)["result"].get<std::string>()).value_or(Value());
            if (answer.is_object() && answer.contains("DT") && answer["DT"].is_number_integer())
                m_Dt = answer["DT"].get<int64_t>();
            return answer.is_object() ? answer : Value::object();
        }
        // All 51 tries failed, so whether the request took effect is unknown. main fails the run
        // on a lost request even if the records agree.
        m_Tally.m_Lost = true;
        return Value::object();
    }

    std::vector<std::unique_ptr<bench::LoadClient>> m_Clients;
    size_t m_Turn = 0;
    std::string m_Token, m_Session;
    int64_t m_Dt = 0;
    Tally m_Tally;
};

// The space on both sides makes the code match whole: looking for 21 does not find item=211.
bool hasItem(const std::string& detail, int code) {
    // "<function>/<api> item=<code> qty=... total=... reason=..."
    return detail.find(" item=" + std::to_string(code) + " ") != std::string::npos;
}

// Differences between a bot's answers and what the store holds for it, one line each.
std::vector<std::string> check(backend::Store& store, const Tally& t) {
    std::vector<std::string> out;
    // The audit lines and the user's record are read in one transaction, which ends in a rollback
    // because nothing is written.
    store.transact([&](backend::UserTransaction& tx) {
        int charges = 0, grants = 0;
        for (const auto& line : tx.listAudit(t.m_Uid, 1000000)) {
            // Each line adds 0 or 1. The item code matters: a grant of gems is not a collected
            // mail and stays out of the grants.
            charges += line.m_Op == "charge" && hasItem(line.m_Detail, kGEM);
            grants += line.m_Op == "grant" && hasItem(line.m_Detail, kTICKET);
        }
        auto row = tx.loadUser(t.m_Uid);
        auto record = row ? engine::json::parse(row->m_Record) : std::nullopt;
        // -1 stands for a missing user or an unreadable record, so an answered balance of 0 or
        // more shows up as a difference.
        const int64_t gems = record ? (*record)["ITEM"][std::to_string(kGEM)].value("QTY", int64_t{-1}) : -1;
        // Tested for equality, so both directions are caught: 10 answered with 11 recorded is a
        // charge too many, 10 with 9 is one that was lost.
        if (charges != t.m_Charges)
            out.push_back(t.m_Uid + ": " + std::to_string(t.m_Charges) + " purchases answered, " +
                          std::to_string(charges) + " charges recorded");
        if (grants != t.m_Grants)
            out.push_back(t.m_Uid + ": " + std::to_string(t.m_Grants) + " collects answered, " +
                          std::to_string(grants) + " grants recorded");
        if (gems != t.m_Gems)
            out.push_back(t.m_Uid + ": answered " + std::to_string(t.m_Gems) + " gems, stored " +
                          std::to_string(gems));
        return backend::TxResult::Rollback;
    });
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--bots")
            options.m_Bots = std::max(1, std::atoi(v.c_str()));
        else if (a == "--seconds")
            options.m_Seconds = std::atof(v.c_str());
        else if (a == "--db")
            options.m_Database = v;
        else if (a == "--server" && v.starts_with("http://127.0.0.1:"))
            options.m_Port = std::atoi(v.substr(v.rfind(':') + 1).c_str());
    }
    if (argc % 2 == 0) {
        std::cerr
            << "usage: soak_bench [--bots N] [--seconds S] [--db postgresql://...] [--server "
               "http://127.0.0.1:PORT]\n"
               "  (--server: servers already running on --db, e.g. behind a balancer; their config must\n"
               "   grant gems enough for the run)\n";
        return 2;
    }
    engine::setLogLevel(engine::LogLevel::Warning);
    const std::string source =
        std::getenv("STORY_SOURCE_DIR") ? std::getenv("STORY_SOURCE_DIR") : STORY_BENCH_SOURCE_DIR;
    const auto temp = std::filesystem::temp_directory_path() / ("soak-" + std::to_string(epochMs()));
    std::filesystem::create_directories(temp);
    const bool postgres = !options.m_Database.empty();
    const std::string database = postgres ? options.m_Database : "sqlite:" + (temp / "soak.db").string();

    // The fixture config, with gems enough that no bot runs out during a long soak.
    std::ifstream fixture(source + "/tests/backend/fixtures/config.json");
    std::stringstream text;
    text << fixture.rdbuf();
    auto config = engine::json::parse(text.str(), "fixture config");
    if (!config || !config->is_object()) {
        std::cerr << "soak_bench: cannot read the fixture config\n";
        return 1;
    }
    (*config)["newAccountGrants"] = Value::array({{{"ITEM_CODE", kGEM}, {"QTY", 1000000000}}});
    const std::string configFile = (temp / "config.json").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a server reads it.
    std::ofstream(configFile) << config->dump();

    std::vector<std::unique_ptr<backend::EmbeddedServer>> servers;
    std::vector<int> ports;
    if (options.m_Port != 0)
        ports.push_back(options.m_Port);
    // Does nothing when a port was given. PostgreSQL gets two servers, so one bot's requests cross
    // between them; SQLite gets one.
    for (int i = 0; options.m_Port == 0 && i < (postgres ? 2 : 1); ++i) {
        backend::ServerOptions s;
        s.m_Database = database;
        s.m_ScriptsDir = source + "/tests/backend/fixtures/scripts";
        s.m_ConfigFile = configFile;
        servers.push_back(std::make_unique<backend::EmbeddedServer>());
        ports.push_back(servers.back()->start(s));
        if (ports.back() == 0) {
            std::cerr << "soak_bench: a server did not start\n";
            return 1;
        }
    }
    std::cout << "soak_bench: " << options.m_Bots << " bots, " << options.m_Seconds << " s, "
              << (options.m_Port != 0
                      ? "the servers behind http://127.0.0.1:" + std::to_string(options.m_Port)
                  : postgres ? std::string("two servers on one PostgreSQL database")
                             : std::string("one server on SQLite"))
              << std::endl;

    std::vector<Tally> tallies;
    std::mutex lock;
    std::atomic<int> signInFailures{0};
    // One end time for all bots, fixed before they start, so signing in uses up part of it. 1.5
    // seconds become 1500 ms.
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(options.m_Seconds * 1000));
    std::vector<std::thread> threads;
    for (int i = 0; i < options.m_Bots; ++i)
        threads.emplace_back([&] {
            Bot bot(ports);
            if (!bot.signIn()) {
                ++signInFailures;
                return;
            }
            bot.play(end);
            // Locked after play, so bots do not wait for each other while they run. A bot that
            // failed to sign in leaves no tally and shows up in signInFailures alone.
            std::lock_guard g(lock);
            tallies.push_back(bot.tally());
        });
    for (auto& t : threads)
        t.join();
    // The servers started here are stopped before the store is opened, so they write nothing more
    // while it is checked.
    for (auto& s : servers)
        s->stop();

    auto store = backend::openStore(database, 1, 5000);
    if (!store) {
        std::cerr << "soak_bench: cannot open the store to check it\n";
        return 1;
    }
    int charges = 0, grants = 0, faults = 0, lost = 0;
    std::vector<std::string> differences;
    for (const auto& t : tallies) {
        charges += t.m_Charges;
        grants += t.m_Grants;
        faults += t.m_Faults;
        lost += t.m_Lost;
        for (auto& d : check(*store, t))
            differences.push_back(std::move(d));
    }
    std::cout << "answered purchases " << charges << ", collects " << grants << ", transport faults "
              << faults << " (sent again), unanswered " << lost << ", sign-in failures "
              << signInFailures.load() << ", differences " << differences.size() << "\n";
    for (size_t i = 0; i < differences.size() && i < 20; ++i)
        std::cout << "  " << differences[i] << "\n";
    std::error_code ec;
    std::filesystem::remove_all(temp, ec);
    // Faults alone do not fail the run, since the request is sent again; differences, lost
    // requests and failed sign-ins do.
    return differences.empty() && lost == 0 && signInFailures == 0 ? 0 : 1;
}
