/*
 * Decides which language the game uses and keeps the settings record that lists the choices.
 * GetCurrentLanguage takes the stored preference, or the device language when none is stored, and
 * passes it through CheckLanguage, as SetLanguage does before saving. The record is loaded once
 * and shared; Reload() destroys it, so pointers from Instance() must not be kept across that call.
 */
#include "game/tables/localization_settings.h"

#include <memory>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "game/frame/preference_manager.h"

namespace {
std::unique_ptr<LocalizationSettings>& Cached() {
    static std::unique_ptr<LocalizationSettings> cached;
    return cached;
}

// Without a running app the language is "Unknown", which sends CheckLanguage to the culture name.
engine::DeviceInfo Device() {
    if (engine::App* app = engine::App::current())
        return app->platform().deviceInfo();
    engine::DeviceInfo none;
    none.m_SystemLanguage = "Unknown";
    return none;
}
}  // namespace

LocalizationSettings* LocalizationSettings::Instance() {
    auto& cached = Cached();
    if (!cached) {
        cached = std::make_unique<LocalizationSettings>();
        auto text = engine::Resources::loadSettingsText("LocalizationSettings");
        // The object stays cached even when reading fails, so the file is not tried again before
        // Reload().
        if (!text || !engine::json::overwriteRecord(*cached, *text, "LocalizationSettings"))
            engine::logWarning("No LocalizationSettings: no supported language");
    }
    return cached.get();
}

void LocalizationSettings::Reload() {
    Cached().reset();
}

std::string LocalizationSettings::GetCurrentLanguage() const {
    std::string saved = PreferenceManager::Instance()->LoadString(kPREF_LOCALIZATION);
    if (!saved.empty()) {
        // A stored name the game does not offer (a damaged or older preference) is not used.
        std::string checked = CheckLanguage(saved);
        // The preference itself is not rewritten here, so the warning repeats on each call while
        // the stored name stays.
        if (checked != saved)
            engine::logWarning("Stored language " + saved + " is not offered: " + checked + " is used");
        return checked;
    }
    return CheckLanguage(Device().m_SystemLanguage);
}

// Choosing the language already in effect writes nothing; any other name is stored as
// CheckLanguage resolves it, which may differ from the argument.
void LocalizationSettings::SetLanguage(std::string_view language) const {
    if (language == GetCurrentLanguage())
        return;
    PreferenceManager::Instance()->SaveString(kPREF_LOCALIZATION, CheckLanguage(language));
}

// Tries an exact, case-sensitive match in m_List, then m_UnknownLanguageList, then the first
// default entry, and gives an empty string if there is none. "Unknown" skips the first step.
std::string LocalizationSettings::CheckLanguage(std::string_view language) const {
    const UnknownLanguageData* unknown = nullptr;
    auto findUnknown = [&](std::string_view name) -> const UnknownLanguageData* {
        for (const auto& entry : m_UnknownLanguageList) {
            if (engine::enumName(entry.m_Language) == name)
                return &entry;
        }
        return nullptr;
    };
    if (language == "Unknown") {
        // The platform cannot name it: the first word of the culture's English name ("Malay (Malaysia)").
        std::string culture = Device().m_CultureName;
        // Without a space find() gives npos and substr() keeps the whole name, so "Malay" and
        // "Malay (Malaysia)" both look up "Malay".
        unknown = findUnknown(std::string_view(culture).substr(0, culture.find(' ')));
    } else {
        for (const auto& entry : m_List) {
            if (entry.m_Language == language)
                return entry.m_Language;
        }
        unknown = findUnknown(language);
    }
    if (unknown)
        return std::string(engine::enumName(unknown->m_Language));
    for (const auto& entry : m_List) {
        if (entry.m_IsDefault)
            return entry.m_Language;
    }
    engine::logWarning("LocalizationSettings has no default language");
    return {};
}

// Needs the exact name: "Malay" gives 10084, while "malay" or an unlisted language gives 0.
int LocalizationSettings::GetLanguageTextCode(std::string_view language) {
    struct Entry {
        std::string_view m_Name;
        int m_Code;
    };
    static constexpr Entry kCODES[] = {
        {"Korean", 10072},     {"English", 10073},           {"Russian", 10074},
        {"Spanish", 10075},    {"Japanese", 10076},          {"German", 10077},
        {"French", 10078},     {"Indonesian", 10079},        {"Italian", 10080},
        {"Portuguese", 10081}, {"ChineseSimplified", 10082}, {"ChineseTraditional", 10083},
        {"Malay", 10084},
    };
    for (const Entry& e : kCODES) {
        if (e.m_Name == language)
            return e.m_Code;
    }
    return 0;
}
