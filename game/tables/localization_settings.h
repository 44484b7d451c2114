#pragma once
// The supported languages (settings record "LocalizationSettings" of the package) and the current choice:
// the saved one, else the device language when supported, else the default language.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/json/record.h"

struct LocalizationData {
    std::string m_Language;
    bool m_IsDefault = false;
    STORY_RECORD(LocalizationData, m_Language, m_IsDefault)
};

struct UnknownLanguageData {
    enum class kLANGUAGE {
        Albanian = 0,
        Amharic,
        Armenian,
        Assamese,
        Azerbaijani,
        Bangla,
        Bosnian,
        Croatian,
        Filipino,
        Galician,
        Hausa,
        Hawaiian,
        Hindi,
        Irish,
        Kalaallisut,
        Kazakh,
        Khmer,
        Kyrgyz,
        Macedonian,
        Malay,
        Mongolian,
        Nepali,
        Oromo,
        Pashto,
        Persian,
        Romansh,
        Serbian,
        Sinhala,
        Somali,
        Tibetan,
        Tigrinya,
        Turkmen,
        Urdu,
        Uzbek,
        Welsh,
        Yoruba,
    };
    STORY_ENUM_NAMES_IN_CLASS(kLANGUAGE, Albanian, Amharic, Armenian, Assamese, Azerbaijani, Bangla, Bosnian,
                              Croatian, Filipino, Galician, Hausa, Hawaiian, Hindi, Irish, Kalaallisut,
                              Kazakh, Khmer, Kyrgyz, Macedonian, Malay, Mongolian, Nepali, Oromo, Pashto,
                              Persian, Romansh, Serbian, Sinhala, Somali, Tibetan, Tigrinya, Turkmen, Urdu,
                              Uzbek, Welsh, Yoruba)
    kLANGUAGE m_Language = kLANGUAGE::Albanian;
    STORY_RECORD(UnknownLanguageData, m_Language)
};

class LocalizationSettings {
public:
    std::vector<LocalizationData> m_List;
    std::vector<UnknownLanguageData> m_UnknownLanguageList;
    STORY_RECORD(LocalizationSettings, m_List, m_UnknownLanguageList)

    static LocalizationSettings* Instance();
    // Forgets the cached record; the next Instance() reads it again.
    static void Reload();

    std::string GetCurrentLanguage() const;
    void SetLanguage(std::string_view language) const;
    bool IsCurrentLanguage(std::string_view language) const { return language == GetCurrentLanguage(); }
    const std::vector<LocalizationData>& GetLanguageDataList() const { return m_List; }
    const std::vector<UnknownLanguageData>& GetUnknownLanguageDataList() const {
        return m_UnknownLanguageList;
    }

    // The supported language for a platform language name (see the cpp for the rule).
    std::string CheckLanguage(std::string_view language) const;
    // The server-text key of a language's display name; 0 for any other identifier.
    static int GetLanguageTextCode(std::string_view language);
};
