#pragma once
// Splits a line into typing tokens: one character, or one whole markup tag, so a label never shows half a
// tag. A line that does not begin with its own colour is drawn in the default colour, which comes back after
// the last custom colour or style closes.
#include <deque>
#include <string>
#include <string_view>

namespace ScriptTokens {

inline constexpr std::string_view kDEFAULT_TEXT_COLOR_HEXADECIMAL = "[FFFFFF]";

std::deque<std::string> SplitText(std::string_view text);

}  // namespace ScriptTokens
