#include "backend/http/http_server.h"

#include <httplib.h>

#include <sys/socket.h>

#include <filesystem>
#include <thread>

#include "backend/auth/auth_service.h"
#include "backend/functions/function_service.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace backend {
namespace {

using engine::json::Value;

void sendFault(httplib::Response& res, int status, const std::string& name, const std::string& message) {
    res.status = status;
    res.set_content(engine::json::dump({{"error", {{"status", name}, {"message", message}}}}),
                    "application/json");
}

std::string bearer(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    return header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
}

void sendTokens(httplib::Response& res, const IssuedTokens& t) {
    res.set_content(engine::json::dump({{"uid", t.m_Uid},
                                        {"idToken", t.m_IdToken},
                                        {"refreshToken", t.m_RefreshToken},
                                        {"expiresIn", t.m_ExpiresInSeconds}}),
                    "application/json");
}

}  // namespace

struct HttpServer::Impl {
    FunctionService& m_Functions;
    AuthService& m_Auth;
    HttpSettings m_Settings;
    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    RateLimiter m_PerUser, m_PerAddress, m_SignUp, m_Restore;

    Impl(FunctionService& f, AuthService& a, HttpSettings s)
        : m_Functions(f),
          m_Auth(a),
          m_Settings(std::move(s)),
          m_PerUser(m_Settings.m_PerUser),
          m_PerAddress(m_Settings.m_PerAddress),
          m_SignUp(m_Settings.m_SignUpPerAddress),
          m_Restore(m_Settings.m_RestorePerUser) {}

    bool limited(httplib::Response& res, RateLimiter& limiter, const std::string& key) {
        if (limiter.allow(key))
            return false;
        sendFault(res, 429, "RESOURCE_EXHAUSTED", "too many calls; try again shortly");
        return true;
    }

    void routes() {
        m_Server.new_task_queue = [n = m_Settings.m_Threads] { return new httplib::ThreadPool(n); };
        m_Server.set_keep_alive_timeout(m_Settings.m_KeepAliveSeconds);
        // Answers are small: without this each one waits for the peer's delayed acknowledgement (~40 ms).
        m_Server.set_tcp_nodelay(true);
        m_Server.set_read_timeout(10, 0);
        m_Server.set_write_timeout(10, 0);
        m_Server.set_payload_max_length(m_Settings.m_BodyLimit);
        m_Server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty())
                return;
            const char* name = res.status == 413   ? "PAYLOAD_TOO_LARGE"
                               : res.status == 404 ? "NOT_FOUND"
                                                   : "INVALID";
            sendFault(res, res.status, name, "request refused");
        });
        m_Server.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
                engine::logError("a request handler failed");
                sendFault(res, 500, "INTERNAL", "internal error");
            });

        m_Server.Get("/health", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"ok\":true}", "application/json");
        });

        m_Server.Post(
            R"(/functions/([A-Za-z]{1,40}))", [this](const httplib::Request& req, httplib::Response& res) {
                if (limited(res, m_PerAddress, req.remote_addr))
                    return;
                CallRequest call;
                call.m_Function = req.matches[1];
                auto body = engine::json::parse(req.body, "call body");
                if (!body || !body->is_object() || !body->contains("data"))
                    return sendFault(res, 400, "INVALID_ARGUMENT", "the body must be {\"data\": ...}");
                call.m_DataJson = engine::json::dump((*body)["data"]);
                if (call.m_Function != "onGetServerData") {
                    auto uid = m_Auth.verify(bearer(req), m_Functions.now());
                    if (!uid)
                        return sendFault(res, 401, "UNAUTHENTICATED", "missing, invalid or expired token");
                    call.m_Uid = *uid;
                    if (limited(res, m_PerUser, call.m_Uid))
                        return;
                    if (call.m_Function == "onRestoreAccountData" && limited(res, m_Restore, call.m_Uid))
                        return;
                }
                call.m_Session = req.get_header_value("X-Device-Session");
                CallResponse out = m_Functions.call(call);
                if (!out.m_NewSession.empty())
                    res.set_header("X-Device-Session", out.m_NewSession);
                if (out.m_HttpStatus != 200)
                    return sendFault(res, out.m_HttpStatus, out.m_ErrorStatus, out.m_ErrorMessage);
                res.set_content(engine::json::dump({{"result", out.m_Result}}), "application/json");
            });

        m_Server.Post("/auth/anonymous", [this](const httplib::Request& req, httplib::Response& res) {
            if (limited(res, m_SignUp, req.remote_addr))
                return;
            auto tokens = m_Auth.signUpAnonymous(m_Functions.now());
            if (!tokens)
                return sendFault(res, 503, "UNAVAILABLE", "sign-up failed");
            sendTokens(res, *tokens);
        });
        m_Server.Post("/auth/token", [this](const httplib::Request& req, httplib::Response& res) {
            if (limited(res, m_PerAddress, req.remote_addr))
                return;
            auto body = engine::json::parse(req.body, "token body");
            if (!body || !body->is_object() || !body->value("refreshToken", Value()).is_string())
                return sendFault(res, 400, "INVALID_ARGUMENT", "expected {\"refreshToken\"}");
            auto tokens = m_Auth.refresh((*body)["refreshToken"].get<std::string>(), m_Functions.now());
            if (!tokens)
                return sendFault(res, 401, "UNAUTHENTICATED", "the refresh token is not valid");
            sendTokens(res, *tokens);
        });
        m_Server.Get("/auth/user", [this](const httplib::Request& req, httplib::Response& res) {
            auto uid = m_Auth.verify(bearer(req), m_Functions.now());
            auto info = uid ? m_Auth.userInfo(*uid) : std::nullopt;
            if (!info)
                return sendFault(res, 401, "UNAUTHENTICATED", "missing, invalid or expired token");
            res.set_content(engine::json::dump({{"uid", info->m_Uid},
                                                {"isAnonymous", info->m_IsAnonymous},
                                                {"providers", Value::array()}}),
                            "application/json");
        });
        m_Server.Post("/auth/signout", [this](const httplib::Request& req, httplib::Response& res) {
            if (!m_Auth.signOut(bearer(req)))
                return sendFault(res, 401, "UNAUTHENTICATED", "not signed in");
            res.set_content("{}", "application/json");
        });
        auto unavailable = [](const httplib::Request&, httplib::Response& res) {
            sendFault(res, 501, "UNAVAILABLE", "this sign-in provider is not offered on this deployment");
        };
        m_Server.Post(R"(/auth/signin/([A-Za-z0-9._-]{1,40}))", unavailable);
        m_Server.Post(R"(/auth/link/([A-Za-z0-9._-]{1,40}))", unavailable);

        if (!m_Settings.m_ContentDir.empty() && std::filesystem::is_directory(m_Settings.m_ContentDir))
            m_Server.set_mount_point("/content", m_Settings.m_ContentDir);
    }
};

HttpServer::HttpServer(FunctionService& functions, AuthService& auth, HttpSettings settings)
    : m_Impl(std::make_unique<Impl>(functions, auth, std::move(settings))) {}

HttpServer::~HttpServer() {
    stop();
}

namespace {
constexpr int kLISTEN_BACKLOG = 1024;
}  // namespace

bool HttpServer::start() {
    m_Impl->routes();
    const auto& s = m_Impl->m_Settings;
    // The library listens with a queue of 5 connection attempts, so a burst of players gets connections
    // closed unanswered. Its socket is remembered here and listened on again with a longer queue.
    int listening = -1;
    m_Impl->m_Server.set_socket_options([&listening](int sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    int port = s.m_Port == 0 ? m_Impl->m_Server.bind_to_any_port(s.m_Host) : s.m_Port;
    if (s.m_Port != 0 && !m_Impl->m_Server.bind_to_port(s.m_Host, s.m_Port))
        port = -1;
    if (port <= 0) {
        engine::logError("cannot listen on " + s.m_Host + ":" + std::to_string(s.m_Port));
        return false;
    }
    if (listening >= 0 && ::listen(listening, kLISTEN_BACKLOG) != 0)
        engine::logWarning("cannot lengthen the connection queue; bursts of connections may be refused");
    m_Impl->m_Port = port;
    m_Impl->m_Thread = std::thread([this] { m_Impl->m_Server.listen_after_bind(); });
    for (int i = 0; i < 500 && !m_Impl->m_Server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

int HttpServer::port() const {
    return m_Impl->m_Port;
}

void HttpServer::stop() {
    if (!m_Impl || !m_Impl->m_Thread.joinable())
        return;
    m_Impl->m_Server.stop();
    m_Impl->m_Thread.join();
}

}  // namespace backend
