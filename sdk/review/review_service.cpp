/*
 * Answers review requests from the "available" setting and counts the flows launched.
 */
#include "sdk/review/review_service.h"

#include "sdk/common/json_fields.h"

namespace sdk {

void ReviewService::applySettings(Settings& settings, std::string_view sectionJson) {
    fields::read(fields::object(sectionJson), "available", settings.m_Available);
}

void ReviewService::requestReviewInfo(const std::function<void(const ReviewInfo&)>& done) {
    // A default ReviewInfo has no error, so its ok() is true.
    done(m_Settings.m_Available ? ReviewInfo{} : ReviewInfo{"in-app review is not available on this device"});
}

void ReviewService::launchReviewFlow(const ReviewInfo& info, const std::function<void()>& done) {
    if (info.ok()) {
        ++m_Launched;
    }
    // Called even when nothing was launched; only flowsLaunched() tells the difference.
    if (done) {
        done();
    }
}

}  // namespace sdk
