#pragma once
// The HTTP face of the server: callable functions, sign-in endpoints, the content tree and /health.
// Connections are served by event loops (one per core); the calls themselves run on a worker pool, so a
// slow call never holds up reading other connections.
#include <cstdint>
#include <memory>
#include <string>

#include "backend/http/rate_limiter.h"

namespace backend {

class FunctionService;
class AuthService;

struct HttpSettings {
    std::string m_Host = "127.0.0.1";
    int m_Port = 0;               // 0 = any free port
    int m_Threads = 8;            // workers that run calls
    int m_IoThreads = 0;          // event loops; 0 = one per core
    int m_KeepAliveSeconds = 5;   // a kept-alive connection may wait this long for its next request
    int m_HeaderSeconds = 5;      // the request line and headers must arrive within this
    int64_t m_RequestMs = 10000;  // the whole request (headers and body) must arrive within this
    int m_WriteSeconds = 30;      // each piece of an answer must be taken by the peer within this
    int m_RequestsPerConnection = 10000;
    size_t m_BodyLimit = 64 * 1024;
    size_t m_HeaderBytes = 16 * 1024;  // request line and headers together
    int m_HeaderCount = 100;
    int m_Connections = 4096;           // open at once, in all
    int m_ConnectionsPerAddress = 256;  // open at once from one peer address
    std::string m_ContentDir;           // served under /content/; empty = none
    RateLimit m_PerUser{40, 20};
    RateLimit m_PerAddress{200, 100};
    RateLimit m_SignUpPerAddress{10, 10.0 / 3600};
    RateLimit m_RestorePerUser{5, 5.0 / 3600};
};

class HttpServer {
public:
    HttpServer(FunctionService& functions, AuthService& auth, HttpSettings settings);
    ~HttpServer();
    // Binds and starts answering on background threads; false when the address cannot be bound.
    bool start();
    int port() const;
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace backend
