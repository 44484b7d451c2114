#pragma once
// Where content comes from and how asset paths inside bundles are spelled: the settings record
// "AssetBundleSetting" of the application package, loaded on first use. Only the fields the running game
// reads are mapped; the content tools' fields are ignored.
#include <string>

#include "engine/core/enum_names.h"
#include "engine/json/record.h"

class AssetBundleSetting {
public:
    enum class kBUNDLE_TYPE { None = 0, Server = 1, Local = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kBUNDLE_TYPE, None, Server, Local)
    enum class kSHEET_TYPE { None = 0, Always = 1, Possible = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kSHEET_TYPE, None, Always, Possible)

    kBUNDLE_TYPE m_BundleType = kBUNDLE_TYPE::None;
    kSHEET_TYPE m_SheetType = kSHEET_TYPE::None;
    std::string m_BundleResourcePath = "Assets/Editor Default Resources/BundleResources/";
    bool m_IsInit = false;
    STORY_RECORD(AssetBundleSetting, m_BundleType, m_SheetType, m_BundleResourcePath, m_IsInit)

    static AssetBundleSetting* Instance();
    // Forgets the cached record; the next Instance() reads it again.
    static void Reload();

    kBUNDLE_TYPE GetBundleType() const { return m_BundleType; }
    kSHEET_TYPE GetSheetType() const { return m_SheetType; }
    void Initialization() { m_IsInit = true; }
};
