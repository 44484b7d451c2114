#pragma once
// Where content comes from and how asset paths inside bundles are spelled: the settings record
// "AssetBundleSetting" of the application package, loaded on first use. The running game reads the two
// types and the resource path; the bundle build entries are kept for the content tools, whose other fields
// are ignored.
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/json/record.h"

// One bundle build entry: the folder or file `TARGET` becomes a bundle named after the folder or the file.
struct BundleSettingData {
    enum class kNAME_TYPE { DirectoryName = 0, FileName = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kNAME_TYPE, DirectoryName, FileName)

    bool IS_ENABLE = false;
    std::string TARGET;
    kNAME_TYPE NAME_TYPE = kNAME_TYPE::DirectoryName;
    STORY_RECORD(BundleSettingData, IS_ENABLE, TARGET, NAME_TYPE)
};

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
    std::vector<::BundleSettingData> BundleSettingData;
    STORY_RECORD(AssetBundleSetting, m_BundleType, m_SheetType, m_BundleResourcePath, m_IsInit,
                 BundleSettingData)

    static AssetBundleSetting* Instance();
    // Forgets the cached record; the next Instance() reads it again.
    static void Reload();

    kBUNDLE_TYPE GetBundleType() const { return m_BundleType; }
    kSHEET_TYPE GetSheetType() const { return m_SheetType; }
    void Initialization() { m_IsInit = true; }
};
