/*
 * Looks up request headers and builds the JSON error replies, whose body holds the status name and
 * message under "error".
 */
#include "backend/http/http_exchange.h"

#include <strings.h>

#include "engine/json/json.h"

namespace backend {

std::string HttpRequest::header(std::string_view name) const {
    // Letter case is ignored and the first match wins. Comparing sizes first stops a mere prefix
    // from matching; an absent header reads as an empty string.
    for (const auto& [key, value] : m_Headers)
        if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0)
            return value;
    return {};
}

HttpReply faultReply(int status, const std::string& name, const std::string& message) {
    HttpReply reply;
    reply.m_Status = status;
    reply.m_Body = engine::json::dump({{"error", {{"status", name}, {"message", message}}}});
    return reply;
}

}  // namespace backend
