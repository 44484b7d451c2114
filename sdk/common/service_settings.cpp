/*
 * Holds the settings as JSON text that is known to be an object, and parses it again on each
 * section() call. Problems in the input end in the empty object, so callers need no error path.
 */
#include "sdk/common/service_settings.h"

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/storage/files.h"

namespace sdk {

ServiceSettings ServiceSettings::load(const std::filesystem::path& path) {
    auto text = engine::storage::readText(path);
    if (!text) {
        return {};
    }
    return fromText(*text);
}

ServiceSettings ServiceSettings::fromText(std::string_view text) {
    ServiceSettings settings;
    auto value = engine::json::parse(text, "service settings");
    if (!value || !value->is_object()) {
        // A null value means the text did not parse; this warning covers text that parsed as
        // something else, such as an array.
        if (value) {
            engine::logWarning("service settings: the top level is not an object; using defaults");
        }
        return settings;
    }
    settings.m_Text = engine::json::dump(*value);
    return settings;
}

std::string ServiceSettings::section(std::string_view name) const {
    auto value = engine::json::parse(m_Text, "service settings");
    if (!value) {
        return "{}";
    }
    auto found = value->find(std::string(name));
    // A member like "ads": true counts as absent.
    if (found == value->end() || !found->is_object()) {
        return "{}";
    }
    return engine::json::dump(*found);
}

}  // namespace sdk
