/*
 * Parses JSON text tables into two maps from key to string, one local and one from the server. The
 * load methods fetch the text and pass it to LoadJson, which keeps only the current language's
 * column. A language change therefore shows only after the tables are loaded again with clearing
 * on.
 */
#include "game/tables/text_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/unicode.h"
#include "engine/json/json.h"
#include "engine/res/resources.h"
#include "game/tables/localization_settings.h"
#include "game/tables/resource_manager.h"

namespace {
std::string Lookup(const std::unordered_map<int, std::string>& dic, int index) {
    auto it = dic.find(index);
    return it == dic.end() ? std::string() : it->second;
}
}  // namespace

void TextManager::LoadLocalTextFile(std::string_view path, bool isClear) {
    auto text = engine::Resources::loadText(path);
    if (!text) {
        engine::logWarning("No local text table " + std::string(path));
        // Clears even though nothing was read, so a failed replacement does not leave the old
        // texts behind.
        if (isClear)
            m_DicLocalText.clear();
        return;
    }
    LoadJson(*text, true, isClear);
}

void TextManager::LoadBundleTextFile(EnumValue bundle, std::string_view path, std::string_view extension,
                                     bool isClear) {
    auto text = ResourceManager::Instance()->LoadBundleText(bundle.m_Name, path, extension);
    if (!text) {
        if (isClear)
            m_DicBundleText.clear();
        return;
    }
    LoadJson(*text, false, isClear);
}

void TextManager::LoadBundleTextFile(std::string_view json) {
    LoadJson(json, false, true);
}

void TextManager::LoadJson(std::string_view json, bool isLocal, bool isClear) {
    auto& dic = isLocal ? m_DicLocalText : m_DicBundleText;
    // Clearing comes before parsing, so broken JSON also leaves the table empty.
    if (isClear)
        dic.clear();
    // Columns are named in upper case: the language "English" reads the column "ENGLISH".
    std::string column = engine::toUpperInvariant(LocalizationSettings::Instance()->GetCurrentLanguage());
    auto doc = engine::json::parse(json, isLocal ? "local text table" : "server text table");
    if (!doc)
        return;
    if (!doc->is_array()) {
        engine::logWarning("A text table is not a JSON array");
        return;
    }
    for (const auto& row : *doc) {
        if (!row.is_object())
            continue;
        // For "ENGLISH", the row {"INDEX": 7, "SCRIPT": {"ENGLISH": "Hi"}} stores "Hi" under 7.
        // Rows without an integer INDEX or an object SCRIPT are skipped.
        auto script = row.find("SCRIPT");
        auto index = row.find("INDEX");
        if (script == row.end() || !script->is_object() || index == row.end() || !index->is_number_integer())
            continue;
        int key = index->get<int>();
        auto text = script->find(column);
        // A row lacking this language still takes its key, with an empty text.
        std::string value =
            (text != script->end() && text->is_string()) ? text->get<std::string>() : std::string();
        // emplace never overwrites, so the first text for a key stays, including one from an
        // earlier load without clearing.
        if (!dic.emplace(key, std::move(value)).second)
            engine::logWarning("Text key repeated: " + std::to_string(key));
    }
}

std::string TextManager::GetLocalText(int index) const {
    return Lookup(m_DicLocalText, index);
}

std::string TextManager::GetBundleText(int index) const {
    return Lookup(m_DicBundleText, index);
}

// Both ends can be drawn; a key missing within the range gives an empty text.
std::string TextManager::GetRandomLocalText(int min, int max) const {
    return GetLocalText(engine::randomSource().rangeInclusive(min, max));
}

std::string TextManager::GetRandomBundleText(int min, int max) const {
    return GetBundleText(engine::randomSource().rangeInclusive(min, max));
}

void TextManager::DisposeObject() {
    m_DicLocalText.clear();
    m_DicBundleText.clear();
    SingletonGameObject<TextManager>::DisposeObject();
}
