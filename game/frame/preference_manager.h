#pragma once
// The device's stored preferences (strings and integers by key, saved at once on every change) and the
// records stored under their class name.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/record.h"
#include "game/frame/encrypt_manager.h"
#include "game/frame/enum_value.h"
#include "game/frame/singleton_object.h"

namespace engine::storage {
class Preferences;
}

// Keys of the stored preferences that are not record names.
inline constexpr const char* kPREF_LOCALIZATION = "Quillmoor_Localization";
inline constexpr const char* kPREF_CHAPTER = "Chapter";
inline constexpr const char* kPREF_IS_APP_REVIEW = "IsAppReview";

class PreferenceManager : public SingletonObject<PreferenceManager> {
public:
    PreferenceManager();
    ~PreferenceManager();

    // The store file; by default "preferences.json" in the application's data folder, opened on first use.
    void Open(const std::filesystem::path& file);

    void SaveString(std::string_view key, std::string_view value);
    std::string LoadString(std::string_view key, std::string_view fallback = {});
    void SaveInt(std::string_view key, int value);
    int LoadInt(std::string_view key, int fallback = 0);
    bool HasKey(std::string_view key);
    void SaveString(EnumValue key, std::string_view value) { SaveString(key.m_Name, value); }
    std::string LoadString(EnumValue key, std::string_view fallback = {}) {
        return LoadString(key.m_Name, fallback);
    }
    void SaveInt(EnumValue key, int value) { SaveInt(key.m_Name, value); }
    int LoadInt(EnumValue key, int fallback = 0) { return LoadInt(key.m_Name, fallback); }
    bool HasKey(EnumValue key) { return HasKey(key.m_Name); }
    void DeleteKey(std::string_view key);

    void Save(std::string_view key, std::string_view json, EncryptManager::kTYPE type);
    // The stored text, decoded; "{}" when nothing is stored.
    std::string Load(std::string_view key, EncryptManager::kTYPE type);

    // T declares kPREFERENCE_KEY, its class name ("SettingData").
    template <engine::json::Record T>
    void Save(const T& record, EncryptManager::kTYPE type) {
        Save(T::kPREFERENCE_KEY, engine::json::writeRecord(record), type);
    }
    template <engine::json::Record T>
    T Load(EncryptManager::kTYPE type) {
        T record{};
        if (HasKey(T::kPREFERENCE_KEY))
            engine::json::overwriteRecord(record, Load(T::kPREFERENCE_KEY, type), T::kPREFERENCE_KEY);
        return record;
    }
    template <engine::json::Record T>
    bool HasKey() {
        return HasKey(T::kPREFERENCE_KEY);
    }

private:
    engine::storage::Preferences& Store();
    std::unique_ptr<engine::storage::Preferences> m_Store;
};
