#pragma once
// Starts the storyserver program on a free loopback port and talks to it over HTTP.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace backend::testing {

struct HttpAnswer {
    int m_Status = 0;  // 0 = no connection
    std::string m_Body;
    std::string m_Session;
};

class ServerProcess {
public:
    // `database` as for --db; empty = none started. Without `rulesArgs` the rules come from the fixture
    // tables and config (--scripts, --config).
    explicit ServerProcess(const std::string& database, std::vector<std::string> rulesArgs = {});
    ~ServerProcess();
    bool running() const { return m_Port != 0; }
    int port() const { return m_Port; }
    pid_t pid() const { return m_Pid; }
    void kill9();

    HttpAnswer post(const std::string& path, const std::string& body, const std::string& token = "",
                    const std::string& session = "") const;
    HttpAnswer get(const std::string& path) const;

private:
    pid_t m_Pid = 0;
    int m_Port = 0;
};

// A player over HTTP: signs up, makes the sign-in fetch, and sends envelopes.
struct HttpPlayer {
    const ServerProcess& m_Server;
    const ServerProcess* m_Other = nullptr;  // when set, every second call goes there
    int m_Calls = 0;
    std::string m_Uid, m_Token, m_Session;
    engine::json::Value m_Record;
    int m_LastStatus = 0;  // of the last request (0 = no connection)

    explicit HttpPlayer(const ServerProcess& server, const ServerProcess* other = nullptr);
    bool signedIn() const { return !m_Session.empty(); }
    // The parsed answer, or {"FAULT": status}.
    engine::json::Value call(const std::string& function, int api, const engine::json::Value& members = {});
};

}  // namespace backend::testing
