/*
 * Fetches a table's text through ResourceManager and turns it into a vector of records. The
 * readers all end in ParseToJsonData, which gives an empty vector on failure, so callers cannot
 * tell a broken table from an empty one. Code that instantiates these templates needs this header
 * for their bodies.
 */
#pragma once
// Definitions of UtilManager's table readers: a JSON array read element by element into records.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/json/record.h"
#include "game/frame/util_manager.h"
#include "game/tables/resource_manager.h"

template <class T>
std::vector<T> UtilManager::ParseToJsonData(std::string_view json) {
    auto list = engine::json::readRecordList<T>(json, "table");
    return list ? std::move(*list) : std::vector<T>{};
}

template <class T>
std::vector<T> UtilManager::ParseToBundleJson(EnumValue bundle, std::string_view path) {
    auto text = ResourceManager::Instance()->LoadBundleJson(bundle, path);
    if (!text || text->empty()) {
        engine::logWarning("Empty table " + std::string(path));
        return {};
    }
    return ParseToJsonData<T>(*text);
}

template <class T>
std::vector<T> UtilManager::ParseToResourceJson(std::string_view path) {
    auto text = ResourceManager::Instance()->LoadResourceJson(path);
    if (!text || text->empty())
        return {};
    return ParseToJsonData<T>(*text);
}

template <class T>
std::vector<T> UtilManager::ParseToBundleData(EnumValue bundle, std::string_view path,
                                              std::string_view extension) {
    auto text = ResourceManager::Instance()->LoadBundleText(bundle.m_Name, path, extension);
    // A missing file goes on to the JSON reader as an empty string, without the early return of
    // ParseToBundleJson.
    return ParseToJsonData<T>(text ? *text : std::string());
}

template <class T>
void UtilManager::ParseToData(std::string_view text, std::vector<T>& list) {
    // Appends to the rows already in the list; the parsed vector is a temporary, so its records
    // can be moved out.
    for (T& record : ParseToJsonData<T>(text))
        list.push_back(std::move(record));
}
