/*
 * Turns a failed web response into error texts, with the server's own message ahead of the general
 * one.
 */
#include "sdk/functions/service_error.h"

#include "engine/json/json.h"
#include "sdk/common/json_fields.h"

namespace sdk {

std::vector<std::string> serviceErrors(const engine::net::WebResponse& response, const std::string& what) {
    std::vector<std::string> errors;
    // A timeout yields just this one message, with the same DEADLINE_EXCEEDED prefix as a call
    // that runs out of time before it is sent.
    if (response.m_ErrorKind == engine::net::WebError::Timeout) {
        errors.push_back("DEADLINE_EXCEEDED: the " + what + " timed out");
        return errors;
    }
    if (response.m_ErrorKind == engine::net::WebError::Http) {
        auto body = engine::json::parse(response.text(), "error answer");
        if (body && body->is_object() && body->contains("error") && (*body)["error"].is_object()) {
            const auto& error = (*body)["error"];
            std::string status;
            std::string message;
            fields::read(error, "status", status);
            fields::read(error, "message", message);
            if (!status.empty() || !message.empty()) {
                errors.push_back(status + ": " + message);
            }
        }
    }
    // Added whether or not the body could be read, so the list is never empty. A status NOT_FOUND
    // with the message "no slot" gives "NOT_FOUND: no slot" first and this line second.
    errors.push_back("the " + what +
                     " failed: " + (response.m_Error.empty() ? "no answer" : response.m_Error));
    return errors;
}

}  // namespace sdk
