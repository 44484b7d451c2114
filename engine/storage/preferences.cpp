/*
 * Keeps the values in an in-memory map and mirrors them in a JSON file. The constructor fills the
 * map once through load(); after that, getters read only memory, while setters change the map
 * first and then have save() write the whole map out again. The file is not read again, so edits
 * made to it by others while the store is alive are lost at the next save.
 */
#include "engine/storage/preferences.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/storage/files.h"

namespace engine::storage {

namespace fs = std::filesystem;

Preferences::Preferences(fs::path file) : m_File(std::move(file)) {
    load();
}

void Preferences::load() {
    // Temporary files left by a save that never finished hold nothing the store needs.
    std::error_code error;
    // For "prefs.json" the prefix is "prefs.json.tmp-", which matches a leftover such as
    // "prefs.json.tmp-812-0". This presumes that nobody else is saving the same file at this
    // moment.
    std::string prefix = m_File.filename().string() + ".tmp-";
    // A bare file name has an empty parent path, which cannot be opened as a folder.
    fs::path folder = m_File.parent_path().empty() ? fs::path(".") : m_File.parent_path();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0)
            fs::remove(it->path(), error);
    }

    auto text = readText(m_File);
    if (!text)
        return;
    auto parsed = json::parse(*text, m_File.string());
    if (!parsed || !parsed->is_object()) {
        // The unreadable content has to leave this name, because the next save replaces whatever
        // is there. An older ".broken" file is overwritten.
        fs::path aside = m_File;
        aside += ".broken";
        fs::rename(m_File, aside, error);
        logWarning("preferences: " + m_File.string() + " is broken; moved to " + aside.string() +
                   (error ? " failed: " + error.message() : "") + "; starting empty");
        return;
    }
    // Integers must fit the int they are stored in: 2147483647 is kept, 2147483648 is ignored.
    // Ignored entries never enter the map, so the next save drops them from the file.
    for (const auto& [key, value] : parsed->items()) {
        if (value.is_string()) {
            m_Values.insertOrAssign(key, value.get<std::string>());
        } else if (value.is_number_integer() && json::toInt64(value) && *json::toInt64(value) >= INT32_MIN &&
                   *json::toInt64(value) <= INT32_MAX) {
            m_Values.insertOrAssign(key, static_cast<int>(*json::toInt64(value)));
        } else {
            logWarning("preferences: ignoring " + key + " in " + m_File.string() +
                       " (not a string or an integer)");
        }
    }
}

bool Preferences::save() const {
    json::Value object = json::Value::object();
    for (const auto& [key, value] : m_Values) {
        if (const auto* text = std::get_if<std::string>(&value))
            object[key] = *text;
        else
            object[key] = std::get<int>(value);
    }
    return writeTextAtomic(m_File, json::dump(object));
}

// True for either kind of value, so getInt can still return its fallback for a key that exists as
// a string.
bool Preferences::hasKey(std::string_view key) const {
    return m_Values.contains(key);
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    const auto* value = m_Values.find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(fallback);
}

int Preferences::getInt(std::string_view key, int fallback) const {
    const auto* value = m_Values.find(key);
    const auto* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : fallback;
}

bool Preferences::setString(std::string_view key, std::string_view value) {
    m_Values.insertOrAssign(std::string(key), std::string(value));
    return save();
}

bool Preferences::setInt(std::string_view key, int value) {
    m_Values.insertOrAssign(std::string(key), value);
    return save();
}

bool Preferences::deleteKey(std::string_view key) {
    // Removing an absent key changes nothing, so it succeeds without rewriting the file.
    if (!m_Values.erase(key))
        return true;
    return save();
}

// The file stays in place and is rewritten as an empty object.
bool Preferences::deleteAll() {
    m_Values.clear();
    return save();
}

}  // namespace engine::storage
