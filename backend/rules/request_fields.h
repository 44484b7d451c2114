#pragma once
// Strict readers of request members: exact JSON types and ranges; anything else reads as nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/json.h"

namespace backend {

// An integer JSON number within int32 (not a float, bool or string).
std::optional<int> intField(const engine::json::Value& request, const char* key);
// "AD": 0/1 or false/true.
std::optional<bool> adField(const engine::json::Value& request, const char* key);
// A mail id: a decimal string of 1..19 digits (or a non-negative integer number).
std::optional<int64_t> mailIdField(const engine::json::Value& request, const char* key);
std::optional<int64_t> parseMailId(const std::string& text);
bool hasMember(const engine::json::Value& request, const char* key);

}  // namespace backend
