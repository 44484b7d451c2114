#pragma once
// Builds a document from JSON text in time linear in its size. Internal to engine/json: it throws the JSON
// library's own parse exceptions, which json.cpp turns into a ParseError.
#include <string_view>

#include "engine/json/json.h"

namespace engine::json::detail {

// The document of `text` (the whole text must be one value). A key that appears twice in one object keeps
// the place of its first appearance and the value of its last, as the library's own reader does.
Value buildDocument(std::string_view text);

}  // namespace engine::json::detail
