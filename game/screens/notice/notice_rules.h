#pragma once
// The rules of the notice popup that need no screen: which notices show and in what order, where a notice
// picture is cached in the data folder, the cached picture's description file, and what a downloaded
// picture must be before it is kept.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "game/user/server_data.h"

// The description of a cached notice picture, written beside it. SOURCE (the address the picture came
// from) tells a changed notice from the one cached.
struct NoticeFileData {
    int WIDTH = 0;
    int HEIGHT = 0;
    std::string IMAGE_PATH;
    std::string SOURCE;
    STORY_RECORD(NoticeFileData, WIDTH, HEIGHT, IMAGE_PATH, SOURCE)
};

namespace NoticeRules {

constexpr const char* kPLATFORM = "AOS";
constexpr const char* kCACHE_FOLDER = "notices";
constexpr const char* kIMAGE_SUFFIX = "_IMAGE";
// A notice picture larger than this is refused (a banner is a few hundred kilobytes).
constexpr std::size_t kMAX_PICTURE_BYTES = 4u << 20;
constexpr int kMAX_PICTURE_SIDE = 4096;

// Shown on this client at server time t: the platform is empty or ours, it has started, and its window has
// not ended (both 0 = always).
bool IsValid(const NoticeData& data, std::int64_t serverTime);
// The valid notices by ORDER_BY_ASC, ascending (equal keys keep the server's order).
std::vector<NoticeData> ShownNotices(const std::vector<NoticeData>& list, std::int64_t serverTime);

// The notice's base name: the address cut before its last ".png", after the last "/" of that. Nothing for
// a name that could leave the cache folder or is not a plain file name.
std::optional<std::string> GetNoticeName(std::string_view imagePath);
// The description file <data>/notices/<name>; nothing when the address gives no safe name.
std::optional<std::filesystem::path> GetNoticeLocalPath(const std::filesystem::path& dataFolder,
                                                        std::string_view imagePath);
// The address to download: an http(s) address as it stands, a relative one under the content server's
// base address; nothing (and a log line) for anything else.
std::optional<std::string> ResolveAddress(std::string_view imagePath, std::string_view contentBaseUrl);

// Whether the bytes start with the PNG signature.
bool IsPng(std::string_view bytes);

// The cached description, when it parses and names the picture file beside it.
std::optional<NoticeFileData> ReadNoticeFile(const std::filesystem::path& descriptionPath);
bool WriteNoticeFile(const std::filesystem::path& descriptionPath, const NoticeFileData& data);

}  // namespace NoticeRules
