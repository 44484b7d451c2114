/*
 * Wraps one cpp-httplib client behind a pointer to a hidden struct, so that code including the
 * header does not compile the library. Both request methods end in toReply, which turns a
 * transport error into a default Reply with status 0.
 */
#include "bench/server-load/load_client.h"

#include <httplib.h>

namespace bench {

struct LoadClient::Impl {
    Impl(const std::string& host, int port) : m_Client(host, port) {
        m_Client.set_keep_alive(true);  // as the game's client does: one connection reused
        m_Client.set_read_timeout(30, 0);
        m_Client.set_tcp_nodelay(true);
    }
    httplib::Client m_Client;
};

LoadClient::LoadClient(const std::string& host, int port) : m_Impl(std::make_unique<Impl>(host, port)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
LoadClient::~LoadClient() = default;

namespace {
Reply toReply(const httplib::Result& r) {
    if (!r)
        return {};
    return {r->status, r->body, r->get_header_value("X-Device-Session")};
}
}  // namespace

Reply LoadClient::post(const std::string& path, const std::string& body, const std::string& token,
                       const std::string& session) {
    httplib::Headers headers;
    // An empty token or session sends no header at all, instead of one without a value.
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    if (!session.empty())
        headers.emplace("X-Device-Session", session);
    return toReply(m_Impl->m_Client.Post(path.c_str(), headers, body, "application/json"));
}

Reply LoadClient::get(const std::string& path) {
    return toReply(m_Impl->m_Client.Get(path.c_str()));
}

}  // namespace bench
