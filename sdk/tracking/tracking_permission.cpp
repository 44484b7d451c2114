/*
 * Simulates the tracking prompt, whose answer comes from the settings.
 */
#include "sdk/tracking/tracking_permission.h"

#include "sdk/common/json_fields.h"

namespace sdk {

void TrackingPermission::applySettings(Settings& settings, std::string_view sectionJson) {
    // Starts from the current answer, so an out-of-range value changes nothing.
    int answer = settings.m_Answer;
    fields::read(fields::object(sectionJson), "answer", answer);
    if (answer >= kNOT_DETERMINED && answer <= kAUTHORIZED) {
        settings.m_Answer = answer;
    }
}

void TrackingPermission::request(const std::function<void(int)>& done) {
    // Once determined, the status stays, and later requests just repeat it.
    if (m_Status == kNOT_DETERMINED) {
        m_Status = m_Settings.m_Answer;
    }
    if (done) {
        done(m_Status);
    }
}

}  // namespace sdk
