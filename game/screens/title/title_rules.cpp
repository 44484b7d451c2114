/*
 * Works out, from plain values and without keeping any state, what the download and restore
 * screens show and whether they may go on.
 */
#include "game/screens/title/title_rules.h"

#include <cmath>

#include "engine/core/format.h"

namespace title_rules {

Progress DownloadProgress(const std::vector<std::int64_t>& sizes, int index, float progress,
                          std::string_view labelFormat) {
    std::int64_t total = 0;
    for (auto size : sizes)
        total += size;
    std::int64_t done = 0;
    // With sizes 100 and 300, index 1 and progress 0.5, done is 100 + 150 = 250 of 400, so the
    // fill is 0.625 and the label shows 62. An index past the end counts every size in full.
    for (int i = 0; i < index && i < static_cast<int>(sizes.size()); ++i)
        done += sizes[i];
    if (progress > 0 && index >= 0 && index < static_cast<int>(sizes.size()))
        done += static_cast<std::int64_t>(static_cast<double>(sizes[index]) * progress);
    // An empty list, or one of zero sizes, gives 0 instead of a division by zero.
    double fraction = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
    Progress out;
    out.m_Fill = static_cast<float>(fraction);
    out.m_Label =
        engine::format(labelFormat, static_cast<int>(fraction * 100), done / 1048576.0, total / 1048576.0);
    return out;
}

int DownloadQuestionMegabytes(double megabytes) {
    // 12.1 becomes 13, and 0.2 becomes 1 rather than 0.
    return static_cast<int>(std::ceil(megabytes));
}

std::string ValidRestoreCode(std::string_view code) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!code.empty() && space(code.front()))
        code.remove_prefix(1);
    while (!code.empty() && space(code.back()))
        code.remove_suffix(1);
    if (code.empty())
        return {};
    for (char c : code) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!ok)
            return {};
    }
    return std::string(code);
}

bool IsOutdated(int essentialVersion) {
    // With kVERSION at 8, a required version of 9 stops this client, while 8 or lower lets it
    // play.
    return essentialVersion > kVERSION;
}
bool IsReviewVersion(int reviewVersion) {
    return reviewVersion == kVERSION;
}

}  // namespace title_rules
