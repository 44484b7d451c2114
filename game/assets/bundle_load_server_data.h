#pragma once
// The content tools' reader of the server's version table: asks "onGetServerData" and turns its
// "AOS"/"VERSION" members into version rows, one per version name. The running game does not use it.
#include <functional>
#include <string_view>
#include <vector>

#include "game/user/server_data.h"
#include "sdk/functions/function_service.h"

// One bundle version the upload tools put on the content store.
struct BaseS3VersionData {
    bool CHECKED = false;
    int VERSION = 0;
    std::string SERVER_NAME;
    STORY_RECORD(BaseS3VersionData, CHECKED, VERSION, SERVER_NAME)
};

class BundleLoadServerData {
public:
    static constexpr const char* kFUNCTION_NAME = "onGetServerData";

    explicit BundleLoadServerData(sdk::FunctionService& functions) : m_Functions(functions) {}

    // On a non-empty answer, parses it and hands the rows to `callback`; a failed or empty answer logs
    // "ReqLoadServerPlatform :: failed" and calls nothing. A new request drops the one in flight.
    void ReqLoadServerPlatform(std::function<void(const std::vector<BaseVersionData>&)> callback);

    // Replaces the rows with those of the answer text (none, and a log line, when it is no JSON).
    void ParseServerPlatform(std::string_view json);
    const std::vector<BaseVersionData>& GetVersionDatas() const { return m_ListOfVersionData; }

private:
    sdk::FunctionService& m_Functions;
    sdk::FunctionCall m_Call;
    std::vector<BaseVersionData> m_ListOfVersionData;
};
