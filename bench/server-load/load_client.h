#pragma once
// One player's HTTP connection to the game server (cpp-httplib stays inside load_client.cpp).
#include <memory>
#include <string>

namespace bench {

struct Reply {
    int m_Status = 0;  // 0 = no connection
    std::string m_Body;
    std::string m_Session;
};

class LoadClient {
public:
    LoadClient(const std::string& host, int port);
    ~LoadClient();
    Reply post(const std::string& path, const std::string& body, const std::string& token,
               const std::string& session);
    Reply get(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace bench
