/*
 * Starts the storyserver as a child process, learns its port from the first line it prints, and
 * sends it HTTP requests on the loopback address. HttpPlayer builds on that: it signs up, fetches
 * its record, and then sends calls that carry its token, its session and the DT of its record. A
 * request that gets no answer has status 0, and HttpPlayer::call turns it into a FAULT value.
 * Successful answers are merged into the player's record, so the next call sends the latest DT.
 */
#include "tests/backend/http/server_process.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/backend/support/test_world.h"

namespace backend::testing {

// Blocks until the child prints a line or closes its output. On any failure the port stays 0 and
// running() is false.
ServerProcess::ServerProcess(const std::string& database, std::vector<std::string> rulesArgs) {
    int out[2];
    if (pipe(out) != 0)
        return;
    // Tests live in <build>/tests, programs in <build>/bin.
    const std::string program =
        (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "storyserver")
            .string();
    if (rulesArgs.empty())
        rulesArgs = {"--scripts", fixtureScripts(), "--config", fixtureConfig()};
    // Port 0 lets the system choose a free port, so several servers can run at once; the real
    // number is read back below.
    std::vector<std::string> args = {program, "--listen", "127.0.0.1:0", "--db", database};
    args.insert(args.end(), rulesArgs.begin(), rulesArgs.end());
    // These pointers refer to the strings in args, so args must not be changed between here and
    // execv.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    m_Pid = fork();
    if (m_Pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test program.
        _exit(127);
    }
    // The parent must give up its write end, or fgets would never see the end of the stream when
    // the child exits without printing.
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[256];
    if (in && fgets(line, sizeof line, in)) {
        int port = 0;
        if (std::sscanf(line, "listening on http://127.0.0.1:%d", &port) == 1)
            m_Port = port;
    }
    if (in)
        fclose(in);
}

ServerProcess::~ServerProcess() {
    if (m_Pid <= 0)
        return;
    ::kill(m_Pid, SIGTERM);
    // A server that does not stop within ten seconds fails the test instead of hanging it.
    for (int waited = 0; waited < 1000; ++waited) {
        // WNOHANG returns 0 while the child still runs. 1000 rounds of 10 ms make up the ten
        // seconds.
        if (waitpid(m_Pid, nullptr, WNOHANG) == m_Pid)
            return;
        usleep(10000);
    }
    ADD_FAILURE() << "the server did not stop on SIGTERM";
    ::kill(m_Pid, SIGKILL);
    waitpid(m_Pid, nullptr, 0);
}

void ServerProcess::kill9() {
    if (m_Pid > 0) {
        ::kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
        // Clearing the pid keeps the destructor from signalling a process that is already reaped.
        // The port is kept, so running() still says true after a kill.
        m_Pid = 0;
    }
}

static HttpAnswer toAnswer(const httplib::Result& r) {
    // A transport failure becomes a default HttpAnswer, whose status is 0.
    if (!r)
        return {};
    return {r->status, r->body, r->get_header_value("X-Device-Session")};
}

HttpAnswer ServerProcess::post(const std::string& path, const std::string& body, const std::string& token,
                               const std::string& session) const {
    // A new client for each request leaves no shared connection state, so many player threads can
    // use one ServerProcess.
    httplib::Client client("127.0.0.1", m_Port);
    // A loaded two-core machine can take longer than the library's default 0.3 s to accept.
    client.set_connection_timeout(10, 0);
    client.set_read_timeout(20, 0);
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    if (!session.empty())
        headers.emplace("X-Device-Session", session);
    return toAnswer(client.Post(path.c_str(), headers, body, "application/json"));
}

HttpAnswer ServerProcess::get(const std::string& path) const {
    httplib::Client client("127.0.0.1", m_Port);
    client.set_connection_timeout(10, 0);
    return toAnswer(client.Get(path.c_str()));
}

// Every early return leaves m_Session empty, so signedIn() is false unless both requests worked;
// m_LastStatus then tells how far it got.
HttpPlayer::HttpPlayer(const ServerProcess& server, const ServerProcess* other)
    : m_Server(server), m_Other(other) {
    HttpAnswer signUp = server.post("/auth/anonymous", "{}");
    for (int retry = 0; retry < 20 && signUp.m_Status == 0; ++retry)  // no answer at all: try again
        signUp = server.post("/auth/anonymous", "{}");
    m_LastStatus = signUp.m_Status;
    if (signUp.m_Status != 200)
        return;
    auto tokens = engine::json::parse(signUp.m_Body);
    if (!tokens)
        return;
    m_Uid = (*tokens)["uid"];
    m_Token = (*tokens)["idToken"];
    engine::json::Value env = {{"UUID", m_Uid}, {"LOCAL_DT", "0"}, {"API_TYPE", 1}, {"SERVER_VERSION", 1}};
    // Sent without a session, because this answer's header is what supplies it.
    HttpAnswer fetch =
        server.post("/functions/user", engine::json::Value{{"data", env.dump()}}.dump(), m_Token);
    m_LastStatus = fetch.m_Status;
    if (fetch.m_Status != 200)
        return;
    auto body = engine::json::parse(fetch.m_Body);
    if (!body)
        return;
    m_Record = engine::json::parse((*body)["result"].get<std::string>()).value_or(engine::json::Value());
    m_Session = fetch.m_Session;
}

engine::json::Value HttpPlayer::call(const std::string& function, int api,
                                     const engine::json::Value& members) {
    engine::json::Value env = {{"UUID", m_Uid}, {"LOCAL_DT", "0"}, {"API_TYPE", api}, {"SERVER_VERSION", 1}};
    if (m_Record.contains("DT"))
        env["DT"] = std::to_string(m_Record["DT"].get<int64_t>());
    // Copied last, so a caller's members can replace the standard ones, DT and API_TYPE included.
    if (members.is_object())
        for (const auto& [k, v] : members.items())
            env[k] = v;
    // The counter moves only when there is a second server: call 0 goes to m_Server, call 1 to
    // m_Other, and so on.
    const ServerProcess& target = m_Other && (m_Calls++ % 2) ? *m_Other : m_Server;
    HttpAnswer a = target.post("/functions/" + function, engine::json::Value{{"data", env.dump()}}.dump(),
                               m_Token, m_Session);
    auto body = engine::json::parse(a.m_Body);
    // A 200 whose body is not JSON is a fault too and gives FAULT 200, so only FAULT 0 means that
    // no answer came.
    if (a.m_Status != 200 || !body)
        return {{"FAULT", a.m_Status}};
    auto answer = engine::json::parse((*body)["result"].get<std::string>()).value_or(engine::json::Value());
    // An ERROR answer is returned but not merged, so the record and its DT stay as they were.
    if (answer.is_object() && !answer.contains("ERROR"))
        mergeAnswer(m_Record, answer);
    return answer;
}

}  // namespace backend::testing
