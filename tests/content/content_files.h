#pragma once
// Reading the demo pack's JSON sources for the content tests.
#include <map>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace content_test {

// The folder content/ of the source tree (from STORY_SOURCE_DIR).
std::string contentDir();

// Parses content/<relative>; an unreadable or malformed file fails the calling test and gives null.
engine::json::Value load(const std::string& relative);

// A table of the scripts bundle, e.g. "DIRECTION_SEQ".
engine::json::Value table(const std::string& name);

// Episode rows by INDEX.
std::map<int, engine::json::Value> rowsByIndex(const engine::json::Value& rows);

// Choice-table entries by GROUP_CODE, in table order.
std::map<int, std::vector<engine::json::Value>> choicesByGroup(const engine::json::Value& select);

int intOf(const engine::json::Value& object, const char* key);

}  // namespace content_test
