/*
 * Holds the server status as plain records whose field lists drive the JSON reading.
 * DataManager::SetServerData fills ServerData from an answer, choosing one version and one
 * language's notices on the way.
 */
#pragma once
// The server status: server time, versions, notices.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/record.h"

struct BaseVersionData {
    std::string VERSION_NAME;
    int STATE = 0;
    int SERVER_VERSION = 0;
    int BUNDLE_VERSION = 0;
    int VERSION_CODE = 0;
    STORY_RECORD(BaseVersionData, VERSION_NAME, STATE, SERVER_VERSION, BUNDLE_VERSION, VERSION_CODE)
    bool operator==(const BaseVersionData&) const = default;
};

// Lists the inherited fields again as its own record.
struct VersionData : BaseVersionData {
    STORY_RECORD(VersionData, VERSION_NAME, STATE, SERVER_VERSION, BUNDLE_VERSION, VERSION_CODE)
    bool operator==(const VersionData&) const = default;
};

// SetServerData keeps the listed order; it neither sorts by ORDER_BY_ASC nor drops notices by STDT
// and EDDT.
struct NoticeData {
    std::string APP_EVENT;
    std::string AOS_URL;
    std::string IOS_URL;
    std::int64_t STDT = 0;
    std::int64_t EDDT = 0;
    int ORDER_BY_ASC = 0;
    std::string PLATFORM;
    std::string IMAGE_PATH;
    STORY_RECORD(NoticeData, APP_EVENT, AOS_URL, IOS_URL, STDT, EDDT, ORDER_BY_ASC, PLATFORM, IMAGE_PATH)
    bool operator==(const NoticeData&) const = default;
};

struct ServerData {
    std::int64_t DT = 0;  // server time at the last sync
    int ESSENTIAL_VERSION = 0;
    int REVIEW_VERSION = 0;
    std::string URL;
    // The first platform entry whose VERSION_CODE equals DataManager::kVERSION; without a match,
    // the root's value or the defaults stay.
    VersionData VERSION;
    std::vector<NoticeData> NOTICE;
    std::string OPEN_POPUP_BANNER;
    STORY_RECORD(ServerData, DT, ESSENTIAL_VERSION, REVIEW_VERSION, URL, VERSION, NOTICE, OPEN_POPUP_BANNER)
    bool operator==(const ServerData&) const = default;
};
