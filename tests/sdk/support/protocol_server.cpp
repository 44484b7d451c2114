/*
 * Runs a small HTTP server on a loopback port that plays the auth and function endpoints for the
 * client tests. Sign-in issues a pair of id token and refresh token, the id token authorizes
 * function calls, and the refresh token buys a new pair once. Function calls are recorded first,
 * then checked, then passed to the handler the test registered under that name. Requests run on
 * server threads while the test reads and changes the same state, so both go through one mutex.
 */
#include "tests/sdk/support/protocol_server.h"

#include <httplib.h>

#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/json/json.h"

namespace sdk::testing {

using engine::json::Value;

struct ProtocolServer::Impl {
    struct Account {
        bool m_Anonymous = true;
        std::vector<std::string> m_Providers;
    };

    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    // Guards the maps, lists and numbers below. It isn't recursive, so the helpers that read or
    // change them leave locking to the route that calls them.
    mutable std::mutex m_Mutex;
    // Handlers are kept in their raw form; those from onFunction are wrapped to fit.
    std::map<std::string, std::function<RawReply(const std::string&)>> m_Functions;
    std::map<std::string, Account> m_Accounts;
    std::map<std::string, std::string> m_IdTokens;       // token -> uid
    std::map<std::string, std::string> m_RefreshTokens;  // token -> uid
    // Every id and refresh token ever issued, kept even after it has expired or been replaced.
    std::vector<std::string> m_Secrets;
    std::vector<RecordedCall> m_Calls;
    // Only told to the client as expiresIn. The server doesn't time tokens out; they stop working
    // when a test clears them.
    int m_Lifetime = 3600;
    int m_Counter = 0;
    int m_Refreshes = 0;
    int m_SignOuts = 0;

    // The error shape shared by the routes: {"error":{"status":code,"message":message}} with the
    // given HTTP status.
    static void error(httplib::Response& res, int status, const std::string& code,
                      const std::string& message) {
        res.status = status;
        res.set_content(engine::json::dump(Value{{"error", {{"status", code}, {"message", message}}}}),
                        "application/json");
    }

    // Issues a new pair for uid; the caller holds the lock.
    Value issue(const std::string& uid) {
        // Makes each pair unique: the first sign-in gives id-user1-1-secretpart, and its renewal
        // id-user1-2-secretpart.
        ++m_Counter;
        const std::string id = "id-" + uid + "-" + std::to_string(m_Counter) + "-secretpart";
        const std::string refresh = "rt-" + uid + "-" + std::to_string(m_Counter) + "-secretpart";
        // Adds to the map without removing the user's earlier id tokens, so those stay valid after
        // a renewal.
        m_IdTokens[id] = uid;
        m_RefreshTokens[refresh] = uid;
        m_Secrets.push_back(id);
        m_Secrets.push_back(refresh);
        return Value{{"uid", uid}, {"idToken", id}, {"refreshToken", refresh}, {"expiresIn", m_Lifetime}};
    }

    // The uid of a valid bearer token, or "" (the caller holds the lock).
    std::string bearer(const httplib::Request& req) const {
        const std::string header = req.get_header_value("Authorization");
        if (header.rfind("Bearer ", 0) != 0) {
            return {};
        }
        // 7 is the length of "Bearer ", so the rest of the header is the token itself.
        auto found = m_IdTokens.find(header.substr(7));
        return found == m_IdTokens.end() ? std::string() : found->second;
    }

    // The caller holds the lock and passes the uid of an existing account; at() throws for an
    // unknown one.
    Value userJson(const std::string& uid) const {
        const Account& account = m_Accounts.at(uid);
        Value providers = Value::array();
        for (const auto& provider : account.m_Providers) {
            providers.push_back(Value{{"providerId", provider}});
        }
        return Value{{"uid", uid}, {"isAnonymous", account.m_Anonymous}, {"providers", providers}};
    }

    void routes() {
        m_Server.Get("/health", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"ok\":true}", "application/json");
        });
        m_Server.Post("/auth/anonymous", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(m_Mutex);
            // Numbered by the size of the map: the first account is user1. This stays unique
            // because accounts are never removed.
            const std::string uid = "user" + std::to_string(m_Accounts.size() + 1);
            m_Accounts[uid] = Account{};
            res.set_content(engine::json::dump(issue(uid)), "application/json");
        });
        m_Server.Post("/auth/token", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_Mutex);
            auto body = engine::json::parse(req.body);
            // A body that can't be parsed or isn't an object gives an empty token, which was never
            // issued and so ends in the 401 below.
            std::string token = body && body->is_object() ? body->value("refreshToken", "") : "";
            auto found = m_RefreshTokens.find(token);
            if (found == m_RefreshTokens.end()) {
                error(res, 401, "UNAUTHENTICATED", "unknown refresh token");
                return;
            }
            // A copy, because erasing the entry on the next line destroys the string found->second
            // refers to.
            const std::string uid = found->second;
            m_RefreshTokens.erase(found);  // rotation
            ++m_Refreshes;
            res.set_content(engine::json::dump(issue(uid)), "application/json");
        });
        m_Server.Get("/auth/user", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_Mutex);
            const std::string uid = bearer(req);
            if (uid.empty()) {
                error(res, 401, "UNAUTHENTICATED", "bad token");
                return;
            }
            res.set_content(engine::json::dump(userJson(uid)), "application/json");
        });
        m_Server.Post("/auth/signout", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_Mutex);
            const std::string uid = bearer(req);
            if (uid.empty()) {
                error(res, 401, "UNAUTHENTICATED", "bad token");
                return;
            }
            ++m_SignOuts;
            // Ends every session of this user by dropping all their refresh tokens; id tokens
            // already issued are left in place.
            std::erase_if(m_RefreshTokens, [&](const auto& entry) { return entry.second == uid; });
            res.set_content("{}", "application/json");
        });
        // Needs no lock, as it touches no state and refuses every provider.
        m_Server.Post(R"(/auth/signin/([a-z]+))", [](const httplib::Request&, httplib::Response& res) {
            error(res, 400, "UNAVAILABLE", "provider not available on this deployment");
        });
        m_Server.Post(R"(/auth/link/([a-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_Mutex);
            const std::string uid = bearer(req);
            if (uid.empty()) {
                error(res, 401, "UNAUTHENTICATED", "bad token");
                return;
            }
            auto body = engine::json::parse(req.body);
            // The one credential accepted; anything else, including a malformed body, is a 400 and
            // leaves the account as it was.
            if (!body || !body->is_object() || body->value("credential", "") != "good-credential") {
                error(res, 400, "INVALID_CREDENTIAL", "credential refused");
                return;
            }
            Account& account = m_Accounts[uid];
            // matches[1] is the provider name captured from the path.
            account.m_Providers.push_back(req.matches[1]);
            account.m_Anonymous = false;
            res.set_content(engine::json::dump(userJson(uid)), "application/json");
        });
        // Names consist of letters and underscores, so a path with dots or further slashes doesn't
        // reach this handler.
        m_Server.Post(R"(/functions/([A-Za-z_]+))",
                      [this](const httplib::Request& req, httplib::Response& res) {
                          // Copied out under the lock and called after its release. A handler that
                          // sleeps thus doesn't hold up other requests or the test's own reads,
                          // and it may call back into this server.
                          std::function<RawReply(const std::string&)> handler;
                          {
                              std::lock_guard lock(m_Mutex);
                              // Recorded before any check, so refused calls appear in calls() too:
                              // a 401 and its repeat make two entries.
                              m_Calls.push_back({req.path, req.get_header_value("Authorization"),
                                                 req.get_header_value("X-Device-Session"), req.body});
                              // A request without the header is let through as unsigned; only a
                              // header that leads to no user is refused.
                              if (req.has_header("Authorization") && bearer(req).empty()) {
                                  error(res, 401, "UNAUTHENTICATED", "bad or expired token");
                                  return;
                              }
                              auto found = m_Functions.find(req.matches[1]);
                              if (found == m_Functions.end()) {
                                  error(res, 404, "NOT_FOUND", "no such function");
                                  return;
                              }
                              handler = found->second;
                              // Done inside the lock because bearer() reads the token map. For
                              // user1 the header is session-user1.
                              if (req.matches[1] == "user") {
                                  res.set_header("X-Device-Session", "session-" + bearer(req));
                              }
                          }
                          auto body = engine::json::parse(req.body);
                          if (!body || !body->is_object() || !body->contains("data")) {
                              error(res, 400, "INVALID_ARGUMENT", "bad body");
                              return;
                          }
                          // The handler gets the data dumped as JSON text, so a string argument x
                          // arrives as "x" with its quotes.
                          RawReply reply = handler(engine::json::dump((*body)["data"]));
                          res.status = reply.m_Status;
                          res.set_content(reply.m_Body, "application/json");
                      });
    }
};

ProtocolServer::ProtocolServer() : m_Impl(std::make_unique<Impl>()) {
    // Routes are in place before the server listens, so the first request already finds them.
    m_Impl->routes();
    // Binding to a free port before the thread starts makes baseUrl() valid as soon as the
    // constructor returns.
    m_Impl->m_Port = m_Impl->m_Server.bind_to_any_port("127.0.0.1");
    m_Impl->m_Thread = std::thread([this] { m_Impl->m_Server.listen_after_bind(); });
    // Waits for the listening loop, so that a test can connect at once and the destructor finds a
    // running server to stop.
    while (!m_Impl->m_Server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

ProtocolServer::~ProtocolServer() {
    // stop() makes the listening call return, which lets join() finish. Both must come before Impl
    // is freed, since the thread uses it, and destroying an unjoined thread would terminate the
    // program.
    m_Impl->m_Server.stop();
    m_Impl->m_Thread.join();
}

std::string ProtocolServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_Impl->m_Port);
}

void ProtocolServer::onFunction(const std::string& name,
                                std::function<std::string(const std::string&)> handler) {
    // Wraps the handler's text as {"result": text} with status 200. The handler is captured by
    // value because the wrapper outlives this call.
    onFunctionRaw(name, [handler](const std::string& data) {
        return RawReply{200, engine::json::dump(Value{{"result", handler(data)}})};
    });
}

void ProtocolServer::onFunctionRaw(const std::string& name,
                                   std::function<RawReply(const std::string&)> handler) {
    std::lock_guard lock(m_Impl->m_Mutex);
    // A name registered again replaces the old handler; a call that has already copied the old one
    // finishes with it.
    m_Impl->m_Functions[name] = std::move(handler);
}

void ProtocolServer::setTokenLifetime(int seconds) {
    std::lock_guard lock(m_Impl->m_Mutex);
    m_Impl->m_Lifetime = seconds;
}

void ProtocolServer::expireIdTokens() {
    std::lock_guard lock(m_Impl->m_Mutex);
    // Refresh tokens stay, so a client whose next call gets a 401 can still renew.
    m_Impl->m_IdTokens.clear();
}

void ProtocolServer::forgetRefreshTokens() {
    std::lock_guard lock(m_Impl->m_Mutex);
    // The opposite case: current id tokens go on working, but the next renewal is refused.
    m_Impl->m_RefreshTokens.clear();
}

int ProtocolServer::refreshCount() const {
    std::lock_guard lock(m_Impl->m_Mutex);
    return m_Impl->m_Refreshes;
}

int ProtocolServer::signOutCount() const {
    std::lock_guard lock(m_Impl->m_Mutex);
    return m_Impl->m_SignOuts;
}

std::vector<RecordedCall> ProtocolServer::calls() const {
    std::lock_guard lock(m_Impl->m_Mutex);
    // Returns a copy made under the lock, so a test can walk through it while further requests are
    // being recorded.
    return m_Impl->m_Calls;
}

std::vector<std::string> ProtocolServer::issuedSecrets() const {
    std::lock_guard lock(m_Impl->m_Mutex);
    return m_Impl->m_Secrets;
}

}  // namespace sdk::testing
