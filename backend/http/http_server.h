#pragma once
// The HTTP face of the server: callable functions, sign-in endpoints, the content tree and /health.
#include <cstdint>
#include <memory>
#include <string>

#include "backend/http/rate_limiter.h"

namespace backend {

class FunctionService;
class AuthService;

struct HttpSettings {
    std::string m_Host = "127.0.0.1";
    int m_Port = 0;  // 0 = any free port
    int m_Threads = 8;
    int m_KeepAliveSeconds = 5;
    size_t m_BodyLimit = 64 * 1024;
    std::string m_ContentDir;  // served under /content/; empty = none
    RateLimit m_PerUser{40, 20};
    RateLimit m_PerAddress{200, 100};
    RateLimit m_SignUpPerAddress{10, 10.0 / 3600};
    RateLimit m_RestorePerUser{5, 5.0 / 3600};
};

class HttpServer {
public:
    HttpServer(FunctionService& functions, AuthService& auth, HttpSettings settings);
    ~HttpServer();
    // Binds and starts answering on a background thread; false when the address cannot be bound.
    bool start();
    int port() const;
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace backend
