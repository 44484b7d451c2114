#pragma once
// The whole game server in one object: what the storyserver program runs and what the game embeds.
#include <memory>
#include <string>

#include "backend/http/http_server.h"

namespace backend {

struct ServerOptions {
    std::string m_Listen = "127.0.0.1:0";
    std::string m_Database;    // sqlite:PATH or postgresql://...
    std::string m_ContentDir;  // the built content tree (AOS/<version>/...), served under /content/
    std::string m_ScriptsDir;  // a source folder of the scripts tables (instead of the built bundle)
    std::string m_ConfigFile;  // the deployment config (JSON)
    int m_Threads = 64;        // call workers; a call waiting for its batch's commit holds one
    int m_DbConnections = 0;   // reader connections (SQLite) or the pool (PostgreSQL); 0 = one per core
};

class EmbeddedServer {
public:
    EmbeddedServer();
    ~EmbeddedServer();
    // Loads config and content, opens and migrates the database, starts listening. The bound port, or 0.
    int start(const ServerOptions& options);
    void stop();
    int port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace backend
