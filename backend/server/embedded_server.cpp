/*
 * Assembles the game server in the order config, content tables, database, services, HTTP
 * listener, and returns 0 as soon as a step fails. The auth and function services are built on the
 * store, and the HTTP server on both services, so the order cannot be changed freely. Listening
 * comes last, when everything a request needs is ready. stop takes down only the HTTP server; the
 * store and the services stay in Impl.
 */
#include "backend/server/embedded_server.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "backend/auth/auth_service.h"
#include "backend/functions/function_service.h"
#include "backend/rules/content_source.h"
#include "backend/server/scripts_content.h"
#include "backend/store/store.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace backend {
namespace {

using engine::json::Value;

std::optional<Value> readConfig(const std::string& path) {
    // No path means an empty config, so every setting keeps its default. A path that cannot be
    // read is an error, which keeps a mistyped name from starting the server on defaults.
    if (path.empty())
        return Value::object();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::logError("cannot read the config file " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return engine::json::parse(text.str(), path);
}

// The fallback is a copy that is overwritten field by field, so a config that gives only burst
// keeps the default perSecond.
RateLimit limitOf(const Value& server, const char* key, RateLimit fallback) {
    const Value v = server.value(key, Value::object());
    if (v.is_object()) {
        fallback.m_Burst = v.value("burst", fallback.m_Burst);
        fallback.m_PerSecond = v.value("perSecond", fallback.m_PerSecond);
    }
    return fallback;
}

}  // namespace

// Members are destroyed in reverse order: the HTTP server first and the store last, after all that
// is built on it. A new member belongs below whatever it depends on.
struct EmbeddedServer::Impl {
    std::unique_ptr<Store> m_Store;
    std::unique_ptr<AuthService> m_Auth;
    std::unique_ptr<FunctionService> m_Functions;
    std::unique_ptr<HttpServer> m_Http;
};

EmbeddedServer::EmbeddedServer() : m_Impl(std::make_unique<Impl>()) {}
EmbeddedServer::~EmbeddedServer() {
    stop();
}

int EmbeddedServer::start(const ServerOptions& options) {
    auto config = readConfig(options.m_ConfigFile);
    if (!config || !config->is_object())
        return 0;
    auto rules = parseRulesConfig(*config);
    if (!rules)
        return 0;
    const Value server = config->value("server", Value::object());

    // A scripts folder takes precedence over the built bundle. The bundle is chosen by the content
    // version in the rules, so the rules must be parsed before this.
    std::unique_ptr<ContentSource> source =
        !options.m_ScriptsDir.empty() ? openFolderContent(options.m_ScriptsDir)
                                      : openScriptsBundle(options.m_ContentDir, rules->m_ContentVersion);
    if (!source)
        return 0;
    TableSet tables{loadTables(*source, false), nullptr};
    if (!tables.m_Normal)
        return 0;
    // Without review versions both pointers share one set, which saves a second load. If the
    // review tables fail to load, the normal ones stand in, so m_Review is never null from here
    // on.
    tables.m_Review = rules->m_ReviewServerVersions.empty() ? tables.m_Normal : loadTables(*source, true);
    if (!tables.m_Review)
        tables.m_Review = tables.m_Normal;
    engine::logInfo(
        "game tables loaded from " + source->describe() +
        (tables.m_Normal->hasScripts() ? "" : " (no episode scripts: options are not checked per episode)"));

    int64_t deadline = server.value("deadlineMs", int64_t{10000});
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 2. A
    // dbConnections entry in the config overrides both the option and this default.
    const int connections = options.m_DbConnections > 0
                                ? options.m_DbConnections
                                : static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    m_Impl->m_Store = openStore(options.m_Database, server.value("dbConnections", connections),
                                static_cast<int>(deadline / 2));
    if (!m_Impl->m_Store || !m_Impl->m_Store->migrate())
        return 0;
    AuthSettings auth;
    auth.m_IdTokenTtlMs = server.value("idTokenTtlMs", auth.m_IdTokenTtlMs);
    auth.m_RefreshTokenTtlMs = server.value("refreshTokenTtlMs", auth.m_RefreshTokenTtlMs);
    m_Impl->m_Auth = std::make_unique<AuthService>(*m_Impl->m_Store, auth);
    // The rules are moved away here, so anything that reads them has to come earlier.
    m_Impl->m_Functions =
        std::make_unique<FunctionService>(*m_Impl->m_Store, tables, std::move(*rules), nullptr, deadline);

    HttpSettings http;
    // Splits at the last colon, so a host with colons of its own stays whole: ::1:8080 gives host
    // ::1 and port 8080.
    auto colon = options.m_Listen.rfind(':');
    if (colon == std::string::npos) {
        engine::logError("--listen takes HOST:PORT");
        return 0;
    }
    http.m_Host = options.m_Listen.substr(0, colon);
    try {
        // stoi throws when no number follows the colon or when it does not fit an int, and both
        // end in the same message as a missing colon.
        http.m_Port = std::stoi(options.m_Listen.substr(colon + 1));
    } catch (...) {
        engine::logError("--listen takes HOST:PORT");
        return 0;
    }
    // From here on a value in the server section wins, and the command option or the HttpSettings
    // default applies only where the config is silent.
    http.m_Threads = server.value("threads", options.m_Threads);
    http.m_KeepAliveSeconds = server.value("keepAliveSeconds", http.m_KeepAliveSeconds);
    http.m_BodyLimit = server.value("bodyLimit", http.m_BodyLimit);
    http.m_IoThreads = server.value("ioThreads", http.m_IoThreads);
    http.m_HeaderSeconds = server.value("headerSeconds", http.m_HeaderSeconds);
    http.m_RequestMs = deadline;
    http.m_RequestsPerConnection = server.value("requestsPerConnection", http.m_RequestsPerConnection);
    http.m_HeaderBytes = server.value("headerBytes", http.m_HeaderBytes);
    http.m_HeaderCount = server.value("headerCount", http.m_HeaderCount);
    http.m_Connections = server.value("connections", http.m_Connections);
    http.m_ConnectionsPerAddress = server.value("connectionsPerAddress", http.m_ConnectionsPerAddress);
    http.m_ContentDir = options.m_ContentDir;
    http.m_PerUser = limitOf(server, "perUser", http.m_PerUser);
    http.m_PerAddress = limitOf(server, "perAddress", http.m_PerAddress);
    http.m_SignUpPerAddress = limitOf(server, "signUpPerAddress", http.m_SignUpPerAddress);
    http.m_RestorePerUser = limitOf(server, "restorePerUser", http.m_RestorePerUser);
    m_Impl->m_Http = std::make_unique<HttpServer>(*m_Impl->m_Functions, *m_Impl->m_Auth, http);
    if (!m_Impl->m_Http->start())
        return 0;
    return m_Impl->m_Http->port();
}

// Can be called before start and more than once, since m_Http is null in those cases. After the
// reset port() returns 0.
void EmbeddedServer::stop() {
    if (m_Impl->m_Http)
        m_Impl->m_Http->stop();
    m_Impl->m_Http.reset();
}

int EmbeddedServer::port() const {
    return m_Impl->m_Http ? m_Impl->m_Http->port() : 0;
}

}  // namespace backend
