// server_load_bench: N players run the game's flows over HTTP for a bounded time, then as many clients call
// GET /health for the same time; calls/s and p50/p99 per function are printed next to the health line.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "backend/server/embedded_server.h"
#include "bench/server-load/load_client.h"
#include "bench/server-load/load_stats.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::json::Value;

struct Options {
    int m_Players = 32;
    double m_Seconds = 5;
    std::string m_Database;
    std::string m_Host = "127.0.0.1";
    int m_Port = 0;  // 0 = start the server in-process
};

int64_t epochMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class Player {
public:
    Player(const Options& options, bench::LoadStats& stats)
        : m_Client(options.m_Host, options.m_Port), m_Stats(stats) {}

    bool signUp() {
        bench::Reply r = timed("auth/anonymous", "/auth/anonymous", "{}");
        auto tokens = engine::json::parse(r.m_Body);
        if (r.m_Status != 200 || !tokens || !tokens->is_object())
            return false;
        m_Uid = tokens->value("uid", std::string());
        m_Token = tokens->value("idToken", std::string());
        Value answer = call("user/1 sign-in", "user", 1, Value::object());
        return !m_Session.empty() && answer.contains("DT");
    }

    // One round of what a player does in a session.
    void playRound() {
        const std::string now = std::to_string(epochMs());
        call("story/12 start", "story", 12, {{"INDEX", 100}});
        call("story/4 choice", "story", 4, {{"INDEX", 11}});
        call("story/11 clear", "story", 11, {{"INDEX", 100}, {"SELECT", {{"11", now}, {"DT", now}}}});
        call("shop/1 purchase", "shop", 1, {{"INDEX", 6}});
        call("mail/2 collect", "mail", 2, Value::object());
        call("mail/3 delete", "mail", 3, Value::object());
        call("user/12 attendance", "user", 12, {{"INDEX", 1}, {"AD", 0}});
        Value beat = {{"data", {{"UUID", m_Uid}, {"PACKET", now}}}};
        timed("onUpdateActiveDT", "/functions/onUpdateActiveDT", beat.dump());
        timed("onGetServerData", "/functions/onGetServerData", "{\"data\":\"\"}");
    }

    void health() {
        auto start = Clock::now();
        bench::Reply r = m_Client.get("/health");
        m_Stats.add("GET /health", micros(start), r.m_Status == 200);
    }

private:
    static int64_t micros(Clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    }

    bench::Reply timed(const std::string& name, const std::string& path, const std::string& body) {
        auto start = Clock::now();
        bench::Reply r = m_Client.post(path, body, m_Token, m_Session);
        m_Stats.add(name, micros(start), r.m_Status == 200);
        return r;
    }

    Value call(const std::string& name, const std::string& function, int api, const Value& members) {
        Value env = {{"UUID", m_Uid},
                     {"LOCAL_DT", std::to_string(epochMs())},
                     {"API_TYPE", api},
                     {"SERVER_VERSION", 1}};
        if (m_Dt != 0)
            env["DT"] = std::to_string(m_Dt);
        for (const auto& [k, v] : members.items())
            env[k] = v;
        bench::Reply r = timed(name, "/functions/" + function, Value{{"data", env.dump()}}.dump());
        if (!r.m_Session.empty())
            m_Session = r.m_Session;
        auto body = engine::json::parse(r.m_Body);
        if (r.m_Status != 200 || !body || !body->contains("result") || !(*body)["result"].is_string())
            return Value::object();
        auto answer = engine::json::parse((*body)["result"].get<std::string>());
        if (!answer || !answer->is_object())
            return Value::object();
        if (auto dt = answer->find("DT"); dt != answer->end() && dt->is_number_integer())
            m_Dt = dt->get<int64_t>();
        return *answer;
    }

    bench::LoadClient m_Client;
    bench::LoadStats& m_Stats;
    std::string m_Uid, m_Token, m_Session;
    int64_t m_Dt = 0;
};

// Runs `players` threads for `seconds`; each signs up (when asked) and repeats `step`. Returns the stats.
template <class Step>
bench::LoadStats runPhase(const Options& options, bool signUp, Step step) {
    std::vector<bench::LoadStats> perThread(options.m_Players);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < options.m_Players; ++i) {
        threads.emplace_back([&, i] {
            Player p(options, perThread[i]);
            bool ok = !signUp || p.signUp();
            ++ready;
            while (!go)
                std::this_thread::yield();
            if (!ok)
                return;
            auto end = Clock::now() + std::chrono::duration<double>(options.m_Seconds);
            while (Clock::now() < end)
                step(p);
        });
    }
    while (ready < options.m_Players)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    go = true;
    for (auto& t : threads)
        t.join();
    bench::LoadStats all;
    for (const auto& s : perThread)
        all.merge(s);
    return all;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.starts_with("--benchmark"))
            continue;  // `./dev bench` passes Google Benchmark options to every bench
        if (i + 1 >= argc)
            return false;
        std::string v = argv[++i];
        if (a == "--players")
            o.m_Players = std::max(1, std::atoi(v.c_str()));
        else if (a == "--seconds")
            o.m_Seconds = std::clamp(std::atof(v.c_str()), 0.5, 600.0);
        else if (a == "--db")
            o.m_Database = v;
        else if (a == "--server") {
            // http://HOST:PORT
            if (!v.starts_with("http://") || v.rfind(':') <= 6)
                return false;
            o.m_Host = v.substr(7, v.rfind(':') - 7);
            o.m_Port = std::atoi(v.substr(v.rfind(':') + 1).c_str());
        } else
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: server_load_bench [--players N] [--seconds S] [--db ADDRESS] [--server "
                     "http://HOST:PORT]\n";
        return 2;
    }
    engine::setLogLevel(engine::LogLevel::Warning);
    const std::string source =
        std::getenv("STORY_SOURCE_DIR") ? std::getenv("STORY_SOURCE_DIR") : STORY_BENCH_SOURCE_DIR;
    const auto temp = std::filesystem::temp_directory_path() / ("server-load-" + std::to_string(epochMs()));
    backend::EmbeddedServer server;
    if (options.m_Port == 0) {
        std::filesystem::create_directories(temp);
        backend::ServerOptions s;
        s.m_Database =
            options.m_Database.empty() ? "sqlite:" + (temp / "bench.db").string() : options.m_Database;
        s.m_ScriptsDir = source + "/tests/backend/fixtures/scripts";
        s.m_ConfigFile = source + "/tests/backend/fixtures/config.json";
        options.m_Port = server.start(s);
        if (options.m_Port == 0) {
            std::cerr << "server_load_bench: the server did not start\n";
            return 1;
        }
    }
    std::cout << "server_load_bench: " << options.m_Players << " players, " << options.m_Seconds
              << " s per phase, "
              << (options.m_Database.empty() ? std::string("sqlite")
                                             : options.m_Database.substr(0, 10) + "...")
              << ", http://" << options.m_Host << ":" << options.m_Port << "\n";
    bench::LoadStats flows = runPhase(options, true, [](Player& p) { p.playRound(); });
    bench::LoadStats health = runPhase(options, false, [](Player& p) { p.health(); });
    flows.merge(health);
    flows.print(std::cout, options.m_Seconds);
    server.stop();
    std::error_code ec;
    std::filesystem::remove_all(temp, ec);
    return 0;
}
