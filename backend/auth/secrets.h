#pragma once
// Random identifiers and secrets from the OS random source, and the hashes under which secrets are stored.
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// `length` characters of ASCII letters and digits, each uniformly drawn (22 characters carry 130 bits).
std::optional<std::string> randomAlnum(size_t length);
// `bytes` random bytes in base64url without padding.
std::optional<std::string> randomToken(size_t bytes);
// Lower-case hex SHA-256.
std::string sha256Hex(std::string_view data);

}  // namespace backend
