#pragma once
// Log lines of the decoder module go through the program's log (given when the module is entered).
#include <string>

namespace engine::codec {

void warn(const std::string& line);

}  // namespace engine::codec
