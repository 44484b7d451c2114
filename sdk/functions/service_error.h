#pragma once
// Error messages of a failed answer from `storyserver`: the body's {"error": {"status", "message"}} when
// there is one, then the transport's own text. Heavy-free; shared by functions and auth.
#include <string>
#include <vector>

#include "engine/net/web_request.h"

namespace sdk {

std::vector<std::string> serviceErrors(const engine::net::WebResponse& response, const std::string& what);

}  // namespace sdk
