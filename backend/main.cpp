// storyserver: the game server program (and its admin commands).
#include <pthread.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "backend/server/admin.h"
#include "backend/server/embedded_server.h"
#include "engine/core/log.h"

namespace {

int usage() {
    std::cerr << "usage: storyserver --db ADDRESS [--listen HOST:PORT] [--content DIR] [--scripts DIR]\n"
                 "                   [--config FILE] [--threads N]\n"
                 "       storyserver admin --db ADDRESS COMMAND ...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "admin")
        return backend::runAdmin({args.begin() + 1, args.end()}, std::cout);
    backend::ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            return usage();
        const std::string& v = args[++i];
        if (a == "--listen")
            options.m_Listen = v;
        else if (a == "--db")
            options.m_Database = v;
        else if (a == "--content")
            options.m_ContentDir = v;
        else if (a == "--scripts")
            options.m_ScriptsDir = v;
        else if (a == "--config")
            options.m_ConfigFile = v;
        else if (a == "--threads")
            options.m_Threads = std::atoi(v.c_str());
        else
            return usage();
    }
    if (options.m_Database.empty())
        return usage();
    // The stop signals are blocked in every thread (the server's threads inherit the mask) and taken with
    // sigwait, so a signal that arrives at any moment after start-up, even right away, stops the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    backend::EmbeddedServer server;
    int port = server.start(options);
    if (port == 0)
        return 1;
    std::string host = options.m_Listen.substr(0, options.m_Listen.rfind(':'));
    std::cout << "listening on http://" << host << ":" << port << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
