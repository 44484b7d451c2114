#pragma once
// The small rules of the start screens, kept apart from the widgets so they can be checked alone.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace title_rules {

constexpr int kVERSION = 8;

// The progress label's form: {0} whole percent, {1} and {2} megabytes done and in all. The player's language
// has its own form in the local texts (kTEXT_DOWNLOADING); this one stands when that row is missing.
constexpr std::string_view kDOWNLOADING_FORMAT = "Downloading {0}% ({1:0.00MB}/{2:0.00MB})";
constexpr int kTEXT_DOWNLOADING = 11011;

// The progress bar's fill and label for the bundle at `index` being `progress` done.
struct Progress {
    float m_Fill = 0;
    std::string m_Label;
};
Progress DownloadProgress(const std::vector<std::int64_t>& sizes, int index, float progress,
                          std::string_view labelFormat = kDOWNLOADING_FORMAT);
// The download question's size: megabytes rounded up to a whole number.
int DownloadQuestionMegabytes(double megabytes);
// After trimming white space: non-empty, ASCII letters and digits only. The trimmed code, or "" when invalid.
std::string ValidRestoreCode(std::string_view code);
// Whether this client may play, and whether it is the one under store review.
bool IsOutdated(int essentialVersion);
bool IsReviewVersion(int reviewVersion);

}  // namespace title_rules
