/*
 * Asks a server function for the version table and turns its JSON answer into m_ListOfVersionData.
 * The request hands the stored rows on by reference, so a callback that wants to keep them must
 * copy them before the next parse replaces them.
 */
#include "game/assets/bundle_load_server_data.h"

#include "engine/core/log.h"
#include "engine/json/json.h"

void BundleLoadServerData::ReqLoadServerPlatform(
    std::function<void(const std::vector<BaseVersionData>&)> callback) {
    m_Call = m_Functions.call(kFUNCTION_NAME, std::string(),
                              [this, callback = std::move(callback)](const sdk::FunctionResult& result) {
                                  if (result.m_Faulted || result.m_Data.empty()) {
                                      engine::logError("ReqLoadServerPlatform :: failed");
                                      return;
                                  }
                                  // Parsing returns no status, so an answer that holds no usable
                                  // table still reaches the callback, with an empty list.
                                  ParseServerPlatform(result.m_Data);
                                  if (callback)
                                      callback(m_ListOfVersionData);
                              });
}

void BundleLoadServerData::ParseServerPlatform(std::string_view json) {
    // Cleared before parsing, so no row of an earlier answer outlives a failed one.
    m_ListOfVersionData.clear();
    auto root = json.empty() ? std::nullopt : engine::json::parse(json, "server platform");
    if (!root) {
        engine::logError("Error:: Platform Version Setting Load Failed");
        return;
    }
    const engine::json::Value* platform = engine::json::member(*root, "AOS");
    const engine::json::Value* versions = platform ? engine::json::member(*platform, "VERSION") : nullptr;
    if (!versions || !versions->is_object())
        return;
    engine::logInfo("Parse Server Node : " + engine::json::dump(*versions));
    for (const auto& [name, value] : versions->items()) {
        // A row that does not read as a record is still listed, starting from defaults.
        BaseVersionData row =
            engine::json::readRecord<BaseVersionData>(engine::json::dump(value), "version row")
                .value_or(BaseVersionData{});
        // The key is the version name and replaces whatever the row itself gave.
        row.VERSION_NAME = name;
        const engine::json::Value* bundle = engine::json::member(value, "BUNDLE_VERSION");
        // A missing or unconvertible value gives 0.
        row.BUNDLE_VERSION = bundle ? static_cast<int>(engine::json::toInt64(*bundle).value_or(0)) : 0;
        m_ListOfVersionData.push_back(std::move(row));
    }
}
