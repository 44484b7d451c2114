/*
 * Loads a settings record as text, parses it and passes on only a JSON object; an array or a bare
 * number at the top level is refused with a log line.
 */
#include "engine/res/settings.h"

#include <string>

#include "engine/core/log.h"
#include "engine/res/resources.h"

namespace engine {

std::optional<json::Value> loadSettings(std::string_view name) {
    auto text = Resources::loadSettingsText(name);
    if (!text)
        return std::nullopt;
    auto value = json::parse(*text, "Settings/" + std::string(name) + ".json");
    if (value && !value->is_object()) {
        logError("Settings/" + std::string(name) + ".json is not a JSON object");
        return std::nullopt;
    }
    return value;
}

}  // namespace engine
