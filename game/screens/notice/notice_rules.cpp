/*
 * Decides which notices are shown and handles the names, addresses and cache files of their
 * pictures. A list is filtered by platform and time and then sorted. For a picture, one path
 * through the code gives the web address to load it from and another the local path of its cache
 * description, beside which the picture itself is expected. Input that does not fit the rules
 * yields an empty optional or false, so callers must test each result.
 */
#include "game/screens/notice/notice_rules.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace NoticeRules {

bool IsValid(const NoticeData& data, std::int64_t serverTime) {
    // An empty PLATFORM means the notice is for every platform.
    if (!data.PLATFORM.empty() && data.PLATFORM != kPLATFORM)
        return false;
    // Both times must be 0 for a notice without limits. With only EDDT at 0 it counts as expired
    // for a positive server time.
    const bool isAlways = data.STDT == 0 && data.EDDT == 0;
    if (data.STDT > serverTime)
        return isAlways;
    // Both ends of the period are included: with STDT 100 and EDDT 200 the notice shows at 100 and
    // at 200, but not at 201.
    return data.EDDT >= serverTime || isAlways;
}

std::vector<NoticeData> ShownNotices(const std::vector<NoticeData>& list, std::int64_t serverTime) {
    std::vector<NoticeData> shown;
    for (const NoticeData& notice : list)
        if (IsValid(notice, serverTime))
            shown.push_back(notice);
    // The stable sort keeps notices with equal ORDER_BY_ASC in the order of the incoming list.
    std::stable_sort(shown.begin(), shown.end(), [](const NoticeData& a, const NoticeData& b) {
        return a.ORDER_BY_ASC < b.ORDER_BY_ASC;
    });
    return shown;
}

std::optional<std::string> GetNoticeName(std::string_view imagePath) {
    // Cuts at the last ".png", so whatever follows is dropped: "img/sale-1.png?v=2" gives
    // "sale-1". The match is case-sensitive, so a path with ".PNG" has no name.
    const std::size_t png = imagePath.rfind(".png");
    if (png == std::string_view::npos)
        return std::nullopt;
    std::string_view prefix = imagePath.substr(0, png);
    const std::size_t slash = prefix.rfind('/');
    std::string_view name = slash == std::string_view::npos ? prefix : prefix.substr(slash + 1);
    // The name becomes a file name, so it may not be empty, longer than 120 characters or start
    // with a dot, which also rules out "..".
    if (name.empty() || name.size() > 120 || name.front() == '.')
        return std::nullopt;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain)
            return std::nullopt;
    }
    return std::string(name);
}

std::optional<std::filesystem::path> GetNoticeLocalPath(const std::filesystem::path& dataFolder,
                                                        std::string_view imagePath) {
    auto name = GetNoticeName(imagePath);
    if (!name || dataFolder.empty())
        return std::nullopt;
    // The name holds no separator, so the result lies directly in the cache folder. It carries no
    // ".png"; this is the description's path, and the picture's path adds kIMAGE_SUFFIX to it.
    return dataFolder / kCACHE_FOLDER / *name;
}

namespace {
bool StartsWith(std::string_view text, std::string_view prefix) {
    // A text shorter than the prefix is no error: substr stops at its end and the comparison
    // fails.
    return text.substr(0, prefix.size()) == prefix;
}
}  // namespace

std::optional<std::string> ResolveAddress(std::string_view imagePath, std::string_view contentBaseUrl) {
    // A complete web address is returned unchanged and needs no base. It has to be recognised
    // first, because the test below refuses any path with a colon.
    if (StartsWith(imagePath, "http://") || StartsWith(imagePath, "https://"))
        return std::string(imagePath);
    const bool hasScheme =
        imagePath.find("://") != std::string_view::npos || imagePath.find(':') != std::string_view::npos;
    const bool baseIsWeb = StartsWith(contentBaseUrl, "http://") || StartsWith(contentBaseUrl, "https://");
    // What remains must be a plain relative path under a web base. The ".." test looks at the
    // whole text, so a name like "a..b.png" is refused as well.
    if (imagePath.empty() || hasScheme || StartsWith(imagePath, "/") ||
        imagePath.find("..") != std::string_view::npos || !baseIsWeb) {
        engine::logWarning("Notice picture address refused (not http or https): " + std::string(imagePath));
        return std::nullopt;
    }
    std::string base(contentBaseUrl);
    // back() needs a non-empty string, which holds here because the base has passed the prefix
    // test. The slash is added only when missing, so "content" and "content/" give the same
    // address.
    if (base.back() != '/')
        base += '/';
    return base + std::string(imagePath);
}

bool IsPng(std::string_view bytes) {
    static constexpr unsigned char kSIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof(kSIGNATURE))
        return false;
    for (std::size_t i = 0; i < sizeof(kSIGNATURE); ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSIGNATURE[i])
            return false;
    return true;
}

// Returns the description only if it exists, parses and agrees with its own location and the size
// limits; a caller can treat an empty result as nothing cached.
std::optional<NoticeFileData> ReadNoticeFile(const std::filesystem::path& descriptionPath) {
    if (!engine::storage::fileExists(descriptionPath))
        return std::nullopt;
    auto text = engine::storage::readText(descriptionPath);
    if (!text)
        return std::nullopt;
    auto data = engine::json::readRecord<NoticeFileData>(*text, descriptionPath.filename().string());
    if (!data)
        return std::nullopt;
    // The picture must be the file beside the description, whatever the file says.
    const std::filesystem::path expected = descriptionPath.string() + kIMAGE_SUFFIX;
    // The stored path is compared as text, so a description written under another data folder no
    // longer matches after a move. Each side must lie between 1 and kMAX_PICTURE_SIDE.
    if (data->IMAGE_PATH != expected.string() || data->WIDTH <= 0 || data->HEIGHT <= 0 ||
        data->WIDTH > kMAX_PICTURE_SIDE || data->HEIGHT > kMAX_PICTURE_SIDE) {
        engine::logWarning("Notice cache description not usable: " + descriptionPath.string());
        return std::nullopt;
    }
    return data;
}

// Writes the record without checking it. A wrong IMAGE_PATH or size shows up only later, when
// ReadNoticeFile refuses the file.
bool WriteNoticeFile(const std::filesystem::path& descriptionPath, const NoticeFileData& data) {
    return engine::storage::writeTextAtomic(descriptionPath, engine::json::writeRecord(data));
}

}  // namespace NoticeRules
