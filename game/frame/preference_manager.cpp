/*
 * Passes reads and writes by key to a single store. Failed string and integer writes are only
 * logged, so callers get no sign of them. Save and Load add an optional Base64 step on top of the
 * string methods, and a key must be loaded with the same type it was saved with.
 */
#include "game/frame/preference_manager.h"

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"

// Defined here because unique_ptr needs the complete Preferences type to destroy it, and the
// header only forward-declares it.
PreferenceManager::PreferenceManager() = default;
PreferenceManager::~PreferenceManager() = default;

void PreferenceManager::Open(const std::filesystem::path& file) {
    m_Store = std::make_unique<engine::storage::Preferences>(file);
}

engine::storage::Preferences& PreferenceManager::Store() {
    // To use another file, call Open before the first access; a later Open replaces the store.
    if (!m_Store)
        Open(engine::storage::resolveDataFolder(std::nullopt, "storygame") / "preferences.json");
    return *m_Store;
}

void PreferenceManager::SaveString(std::string_view key, std::string_view value) {
    if (!Store().setString(key, value))
        engine::logWarning("Could not save the preference " + std::string(key));
}

std::string PreferenceManager::LoadString(std::string_view key, std::string_view fallback) {
    return Store().getString(key, fallback);
}

void PreferenceManager::SaveInt(std::string_view key, int value) {
    if (!Store().setInt(key, value))
        engine::logWarning("Could not save the preference " + std::string(key));
}

int PreferenceManager::LoadInt(std::string_view key, int fallback) {
    return Store().getInt(key, fallback);
}

bool PreferenceManager::HasKey(std::string_view key) {
    return Store().hasKey(key);
}

void PreferenceManager::DeleteKey(std::string_view key) {
    Store().deleteKey(key);
}

void PreferenceManager::Save(std::string_view key, std::string_view json, EncryptManager::kTYPE type) {
    if (type == EncryptManager::kTYPE::Base64)
        SaveString(key, EncryptManager::Instance()->EncryptBase64(json));
    else
        SaveString(key, json);
}

std::string PreferenceManager::Load(std::string_view key, EncryptManager::kTYPE type) {
    // The key itself is tested, not its text, so a stored empty string does not turn into an empty
    // JSON object.
    if (!HasKey(key))
        return "{}";
    std::string stored = LoadString(key);
    if (type == EncryptManager::kTYPE::Base64)
        return EncryptManager::Instance()->DecryptBase64(stored);
    return stored;
}
