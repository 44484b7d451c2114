#pragma once
// Database addresses as they may be shown: a password in a postgresql:// address never reaches a log line.
#include <string>
#include <string_view>

namespace backend {

// The password of "postgresql://user:PASSWORD@host/db" or of a "password=" parameter; empty when none.
std::string addressPassword(std::string_view address);
// The address with its password replaced by "***".
std::string redactAddress(std::string_view address);
// `text` with every occurrence of `secret` replaced by "***" (nothing is replaced for an empty secret).
std::string scrubSecret(std::string text, std::string_view secret);

}  // namespace backend
