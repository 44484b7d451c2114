// server_load_bench: for each player count, N clients sign up for a bounded time, then N players run the
// game's flows over HTTP, then as many clients call GET /health; one line per count gives game calls/s,
// sign-ups/s, p50/p99, the server's cores used and the ratio to /health measured in the same run.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "backend/server/embedded_server.h"
#include "bench/server-load/history_rate.h"
#include "bench/server-load/load_client.h"
#include "bench/server-load/load_stats.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::json::Value;

// Settings from the command line, read by the phases. For an in-process server main replaces the 0
// in m_Port with the port it got, so a Player connects the same way in both cases.
struct Options {
    std::vector<int> m_Counts = {8, 32, 64, 128, 256};
    int m_Players = 32;             // the count of the phase running now
    std::vector<int> m_ServerPids;  // outside servers' processes, for their CPU time (none = this process)
    int m_DatabasePid = 0;          // a database's main process: its CPU time and its children's
    bool m_Detail = false;
    int m_History = 0;           // > 0: only measure the write rate with this many stored answers
    std::string m_AccountsFile;  // write signed-in players here for the wrk script, and stop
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

// One simulated client, used by a single thread. Its POST requests go through timed, which records
// them; game functions go through call, which adds the envelope and carries session and record
// time from one answer to the next request.
class Player {
public:
    Player(const Options& options, bench::LoadStats& stats)
        : m_Client(options.m_Host, options.m_Port), m_Stats(stats) {}

    // "uid token session" for the wrk script's players.
    std::string credentials() const { return m_Uid + " " + m_Token + " " + m_Session; }

    // One sign-up only (the sign-up phase repeats it).
    void signUpOnly() { timed("auth/anonymous", "/auth/anonymous", "{}"); }

    // Needs two exchanges: the first yields uid and token, which must be stored before the second
    // because call puts them into the envelope and the Authorization header. The session is taken
    // from a response header inside call. Without a session and a DT the player counts as not
    // signed in and runs no step.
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
        // These two requests skip call: their data is a plain object or an empty string, not a
        // dumped envelope, and their answers change neither m_Dt nor m_Session.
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

    // The clock covers the HTTP exchange alone; envelopes are built before it and answers parsed
    // after it, so JSON work does not add to the latency.
    bench::Reply timed(const std::string& name, const std::string& path, const std::string& body) {
        auto start = Clock::now();
        bench::Reply r = m_Client.post(path, body, m_Token, m_Session);
        m_Stats.add(name, micros(start), r.m_Status == 200);
        return r;
    }

    // Sends one game function. The envelope travels as a JSON string inside the JSON body, so it
    // is dumped twice, and the answer's result is likewise a string that is parsed again. For
    // shop/1 the path is /functions/shop and data holds API_TYPE 1 with INDEX 6. A bad status, an
    // unreadable body or a result that is no object gives an empty object.
    Value call(const std::string& name, const std::string& function, int api, const Value& members) {
        Value env = {{"UUID", m_Uid},
                     {"LOCAL_DT", std::to_string(epochMs())},
                     {"API_TYPE", api},
                     {"SERVER_VERSION", 1}};
        // The first call has no record time yet and leaves DT out; later calls send back the last
        // one received, as a string.
        if (m_Dt != 0)
            env["DT"] = std::to_string(m_Dt);
        for (const auto& [k, v] : members.items())
            env[k] = v;
        bench::Reply r = timed(name, "/functions/" + function, Value{{"data", env.dump()}}.dump());
        // Taken before the status check, so an error answer can renew the session too; an answer
        // without the header keeps the old one.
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
double threadCpuSeconds() {
    // Counts the calling thread alone, so each player thread has to read its own clock.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// CPU seconds (user + system) of a process so far.
double processCpuSeconds(int pid) {
    std::FILE* f =
        std::fopen(pid ? ("/proc/" + std::to_string(pid) + "/stat").c_str() : "/proc/self/stat", "r");
    if (!f)
        return 0;
    char buffer[1024] = {};
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    std::string stat(buffer, n);
    // The process name stands in parentheses and may itself hold spaces or ')', so parsing starts
    // after the last ')'. With "12 (a) b) S 1" the fields begin at S.
    auto close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    unsigned long long utime = 0, stime = 0;
    // After the name: state, then fields 4.. ; utime and stime are fields 14 and 15.
    std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                &stime);
    // The two values are clock ticks: at 100 ticks a second, 150 + 50 give 2 seconds.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU seconds of a process and of its children alive now (a database's connection processes).
double processTreeCpuSeconds(int pid) {
    double total = processCpuSeconds(pid);
    // The kernel lists here the children of the main thread, separated by spaces; each is added
    // with its own children in turn. If the file cannot be read, the loop ends at once and the
    // process counts alone.
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (int child = 0; children >> child;)
        total += processTreeCpuSeconds(child);
    return total;
}

double serversCpuSeconds(const Options& options) {
    if (options.m_ServerPids.empty())
        return processCpuSeconds(0);
    double total = 0;
    for (int pid : options.m_ServerPids)
        total += processCpuSeconds(pid);
    return total;
}

struct Phase {
    bench::LoadStats m_Stats;
    double m_ServerCores = 0;    // the server's CPU seconds per second of the phase
    double m_DatabaseCores = 0;  // the same of the database (with --db-pid)
};

// Runs one phase in three parts: the threads start and sign up if asked, wait for a common start,
// then repeat step until the time is over. The CPU and wall readings begin when all are ready, so
// signing in stays out of the cores figures. Each thread writes to its own LoadStats, merged after
// the joins, so recording a sample takes no lock.
template <class Step>
Phase runPhase(const Options& options, bool signUp, Step step) {
    // Sized once and not resized, because each Player keeps a reference to its element.
    std::vector<bench::LoadStats> perThread(options.m_Players);
    std::atomic<double> clientCpu{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < options.m_Players; ++i) {
        threads.emplace_back([&, i] {
            Player p(options, perThread[i]);
            bool ok = !signUp || p.signUp();
            // Counted even when the sign-up failed; otherwise the wait for ready to reach
            // m_Players would not end. A failed player leaves once go is set.
            ++ready;
            while (!go)
                std::this_thread::yield();
            if (!ok)
                return;
            const double cpuStart = threadCpuSeconds();
            auto end = Clock::now() + std::chrono::duration<double>(options.m_Seconds);
            // The time is checked between steps, so a step begun in time runs to its end and a
            // phase can outlast m_Seconds. Dividing the CPU time by m_Seconds instead of the
            // measured wall time would overstate the cores.
            while (Clock::now() < end)
                step(p);
            double used = threadCpuSeconds() - cpuStart;
            double seen = clientCpu.load();
            // On failure compare_exchange_weak loads the current sum into seen, so the retry adds
            // to the fresh value and no thread's time is lost.
            while (!clientCpu.compare_exchange_weak(seen, seen + used)) {
            }
        });
    }
    while (ready < options.m_Players)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double cpuStart = serversCpuSeconds(options);
    const double dbStart = options.m_DatabasePid ? processTreeCpuSeconds(options.m_DatabasePid) : 0;
    const auto wallStart = Clock::now();
    go = true;
    for (auto& t : threads)
        t.join();
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    double cpu = serversCpuSeconds(options) - cpuStart;
    const double dbCpu = options.m_DatabasePid ? processTreeCpuSeconds(options.m_DatabasePid) - dbStart : 0;
    if (options.m_ServerPids.empty())
        cpu -= clientCpu.load();  // in-process: the players' own threads are not the server
    Phase phase;
    for (const auto& s : perThread)
        phase.m_Stats.merge(s);
    // 12 CPU seconds over 5 seconds of wall time are 2.4 cores.
    phase.m_ServerCores = std::max(0.0, cpu / wall);
    // The floor of 0 matters because the difference can be negative: a child process that has
    // exited takes its time out of the second reading.
    phase.m_DatabaseCores = std::max(0.0, dbCpu / wall);
    return phase;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.starts_with("--benchmark"))
            continue;  // `./dev bench` passes Google Benchmark options to every bench
        if (i + 1 >= argc)
            return false;
        std::string v = argv[++i];
        if (a == "--players") {
            o.m_Counts.clear();
            std::stringstream list(v);
            for (std::string item; std::getline(list, item, ',');)
                o.m_Counts.push_back(std::max(1, std::atoi(item.c_str())));
        } else if (a == "--server-pid") {
            std::stringstream list(v);
            for (std::string item; std::getline(list, item, ',');)
                o.m_ServerPids.push_back(std::atoi(item.c_str()));
        } else if (a == "--db-pid")
            o.m_DatabasePid = std::atoi(v.c_str());
        else if (a == "--history")
            o.m_History = std::max(0, std::atoi(v.c_str()));
        else if (a == "--accounts")
            o.m_AccountsFile = v;
        else if (a == "--detail")
            o.m_Detail = v == "1" || v == "on";
        else if (a == "--seconds")
            o.m_Seconds = std::clamp(std::atof(v.c_str()), 0.5, 600.0);
        else if (a == "--db")
            o.m_Database = v;
        else if (a == "--server") {
            // http://HOST:PORT
            if (!v.starts_with("http://") || v.rfind(':') <= 6)
                return false;
            // With host h and port 80 the last colon is at index 8, so the host is the one
            // character from index 7 and the port is what follows the colon. A last colon at 6 or
            // less is the scheme's own, so a URL without a port was refused above.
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
        std::cerr << "usage: server_load_bench [--players N,N,...] [--seconds S] [--db ADDRESS] [--server "
                     "http://HOST:PORT [--server-pid PID,...] [--db-pid PID]] [--detail on]\n"
                     "       server_load_bench --history ANSWERS [--db ADDRESS]\n"
                     "       server_load_bench --server URL --accounts FILE --players N\n";
        return 2;
    }
    engine::setLogLevel(engine::LogLevel::Warning);
    const std::string source =
        std::getenv("STORY_SOURCE_DIR") ? std::getenv("STORY_SOURCE_DIR") : STORY_BENCH_SOURCE_DIR;
    const auto temp = std::filesystem::temp_directory_path() / ("server-load-" + std::to_string(epochMs()));
    if (options.m_History > 0) {
        std::filesystem::create_directories(temp);
        const std::string db =
            options.m_Database.empty() ? "sqlite:" + (temp / "history.db").string() : options.m_Database;
        bool ok = bench::runHistoryRate(db, options.m_History, std::cout);
        std::error_code ec;
        std::filesystem::remove_all(temp, ec);
        return ok ? 0 : 1;
    }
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
    std::cout << "server_load_bench: " << options.m_Seconds << " s per phase, "
              << (options.m_Database.empty() ? std::string("sqlite")
                                             : options.m_Database.substr(0, 10) + "...")
              << ", http://" << options.m_Host << ":" << options.m_Port << "\n";
    if (!options.m_AccountsFile.empty()) {
        bench::LoadStats ignored;
        std::FILE* out = std::fopen(options.m_AccountsFile.c_str(), "w");
        // Takes the last count, so --players 100 signs up 100 players one after another. A failed
        // sign-up writes no line, so the file can be shorter; if it did not open, nobody is signed
        // up.
        for (int i = 0; out && i < options.m_Counts.back(); ++i) {
            Player p(options, ignored);
            if (p.signUp())
                std::fprintf(out, "%s\n", p.credentials().c_str());
        }
        if (out)
            std::fclose(out);
        server.stop();
        return out ? 0 : 1;
    }
    // The flows phase records its own sign-ups too, under auth/anonymous, and they must not count
    // as game calls.
    auto isGameCall = [](const std::string& name) {
        return name != "auth/anonymous" && name != "GET /health";
    };
    std::printf("%8s %12s %10s %8s %8s %7s %12s %8s %7s%s\n", "players", "game calls/s", "sign-ups/s",
                "p50 ms", "p99 ms", "cores", "/health /s", "ratio", "failed",
                options.m_DatabasePid ? " db cores" : "");
    for (int count : options.m_Counts) {
        // runPhase takes its thread count from options, so this has to be set before the phases.
        // They run one after another and do not compete for the machine.
        options.m_Players = count;
        Phase signUps = runPhase(options, false, [](Player& p) { p.signUpOnly(); });
        Phase flows = runPhase(options, true, [](Player& p) { p.playRound(); });
        Phase health = runPhase(options, false, [](Player& p) { p.health(); });
        auto game = flows.m_Stats.summary(isGameCall);
        auto made = signUps.m_Stats.summary([](const std::string& n) { return n == "auth/anonymous"; });
        auto probe = health.m_Stats.summary([](const std::string& n) { return n == "GET /health"; });
        // 50,000 game calls in 5 seconds are 10,000 a second; next to 40,000 /health calls a
        // second the ratio is 0.25.
        const double gameRate = game.m_Calls / options.m_Seconds;
        const double healthRate = probe.m_Calls / options.m_Seconds;
        std::printf("%8d %12.0f %10.0f %8.2f %8.2f %7.2f %12.0f %8.3f %7lld", count, gameRate,
                    made.m_Calls / options.m_Seconds, game.m_P50Ms, game.m_P99Ms, flows.m_ServerCores,
                    healthRate, healthRate > 0 ? gameRate / healthRate : 0.0,
                    static_cast<long long>(game.m_Failures + made.m_Failures + probe.m_Failures));
        if (options.m_DatabasePid)
            std::printf(" %8.2f", flows.m_DatabaseCores);
        std::printf("\n");
        std::fflush(stdout);
        if (options.m_Detail) {
            flows.m_Stats.merge(health.m_Stats);
            flows.m_Stats.print(std::cout, options.m_Seconds);
        }
    }
    server.stop();
    // With an error_code remove_all does not throw, so a folder that cannot be removed does not
    // change the exit code.
    std::error_code ec;
    std::filesystem::remove_all(temp, ec);
    return 0;
}
