#pragma once
// Settings records of the package (Settings/<Name>.json) as JSON documents. Include only where JSON is used.
#include <optional>
#include <string_view>

#include "engine/json/json.h"

namespace engine {

// The parsed record, or nothing (and a log line) when it is missing or malformed.
std::optional<json::Value> loadSettings(std::string_view name);

}  // namespace engine
