#pragma once
// Stored preferences: strings and integers by key, kept in one JSON file that is rewritten atomically on
// every change, so the file on disk always holds the last completed save.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/ordered_map.h"

namespace engine::storage {

class Preferences {
public:
    // Loads `file` (a missing file is an empty store). A file that is not a JSON object is moved aside to
    // `<file>.broken` with a warning, and the store starts empty. Temporary files of interrupted saves are
    // removed.
    explicit Preferences(std::filesystem::path file);

    bool hasKey(std::string_view key) const;
    // The value under `key`, or `fallback` when there is none or it is of the other kind.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    int getInt(std::string_view key, int fallback = 0) const;

    // Each change is saved at once. On a failed save the change is kept in memory, the file keeps its
    // previous content, and false is returned (the next successful save writes everything).
    bool setString(std::string_view key, std::string_view value);
    bool setInt(std::string_view key, int value);
    bool deleteKey(std::string_view key);
    bool deleteAll();

    const std::filesystem::path& file() const { return m_File; }

private:
    bool save() const;
    void load();

    std::filesystem::path m_File;
    OrderedMap<std::string, std::variant<std::string, int>> m_Values;
};

}  // namespace engine::storage
