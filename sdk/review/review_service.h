#pragma once
// The store's in-app review prompt.
#include <functional>
#include <string>
#include <string_view>

namespace sdk {

struct ReviewInfo {
    std::string m_Error;  // empty: the flow can be launched with it
    bool ok() const { return m_Error.empty(); }
};

class ReviewService {
public:
    struct Settings {
        bool m_Available = false;
    };
    // Reads "review" settings: {"available": bool}.
    static void applySettings(Settings& settings, std::string_view sectionJson);

    ReviewService() = default;
    explicit ReviewService(Settings settings) : m_Settings(settings) {}

    // Both answer at once.
    void requestReviewInfo(const std::function<void(const ReviewInfo&)>& done);
    void launchReviewFlow(const ReviewInfo& info, const std::function<void()>& done);
    int flowsLaunched() const { return m_Launched; }

private:
    Settings m_Settings;
    int m_Launched = 0;
};

}  // namespace sdk
