#pragma once
// A private PostgreSQL cluster for tests: initdb'd once per build tree as a template, copied into a temporary
// folder, started on a free loopback port (as the postgres user when the test runs as root). A watchdog
// process stops it and removes the folder when the test process ends, however it ends.
#include <memory>
#include <string>

namespace backend::testing {

class PostgresCluster {
public:
    // The process's cluster, started on first use. Nothing, with the reason in `whyNot`, when the
    // PostgreSQL binaries are missing or the cluster cannot start.
    static PostgresCluster* shared(std::string* whyNot);
    // The folder of initdb and pg_ctl, or "" when PostgreSQL is not installed.
    static std::string binDir();

    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A new empty database; its postgresql:// address (with the password) or "" on failure.
    std::string createDatabase();
    const std::string& password() const { return m_Password; }
    int port() const { return m_Port; }

private:
    PostgresCluster() = default;
    bool start(std::string* whyNot);

    std::string m_Bin;
    std::string m_Dir;  // temporary folder: data/, the socket, the log
    std::string m_Password;
    int m_Port = 0;
    int m_WatchdogPipe = -1;
    int m_WatchdogPid = 0;
    int m_NextDatabase = 0;
};

}  // namespace backend::testing
