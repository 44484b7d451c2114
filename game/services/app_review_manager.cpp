/*
 * Passes a review request through two asynchronous service calls, first for the review information
 * and then for the prompt, and ends in Finish, which hands control back to the caller. The stored
 * flag, cached in m_IsAlreadyReview after its first read, decides at the entry whether the service
 * is asked at all.
 */
#include "game/services/app_review_manager.h"

#include "engine/core/log.h"
#include "game/frame/preference_manager.h"
#include "sdk/review/review_service.h"

namespace {
sdk::ReviewService& DefaultService() {
    static sdk::ReviewService service;
    return service;
}
}  // namespace

bool AppReviewManager::IsAlreadyReview() {
    if (m_IsAlreadyReview < 0)
        m_IsAlreadyReview = PreferenceManager::Instance()->LoadInt(kPREFS_KEY_APP_REVIEW, 0) == 1 ? 1 : 0;
    return m_IsAlreadyReview == 1;
}

void AppReviewManager::SetIsAlreadyReview(bool value) {
    const int cached = value ? 1 : 0;
    if (m_IsAlreadyReview == cached)
        return;
    m_IsAlreadyReview = cached;
    PreferenceManager::Instance()->SaveInt(kPREFS_KEY_APP_REVIEW, cached);
}

void AppReviewManager::RequestReview(Action callback) {
    if (IsAlreadyReview()) {
        if (callback)
            callback();
        return;
    }
    m_ReviewCallback = std::move(callback);
    // Set before the service is called, so a second request made while this one is pending takes
    // the early return above and cannot replace m_ReviewCallback.
    SetIsAlreadyReview(true);
    sdk::ReviewService& service = s_Service ? *s_Service : DefaultService();
    engine::Weak<AppReviewManager> self(this);
    service.requestReviewInfo([self, &service](const sdk::ReviewInfo& info) {
        if (!self)
            return;
        if (!info.ok()) {
            engine::logInfo("Review information unavailable: " + info.m_Error);
            self.get()->Finish();
            return;
        }
        service.launchReviewFlow(info, [self] {
            if (self)
                self.get()->Finish();
        });
    });
}

void AppReviewManager::Finish() {
    // Moved out and cleared before the call, so code run by the callback finds no old callback in
    // the member.
    Action callback = std::move(m_ReviewCallback);
    m_ReviewCallback = nullptr;
    if (callback)
        callback();
}

void AppReviewManager::DisposeObject() {
    m_ReviewCallback = nullptr;
    SingletonGameObject<AppReviewManager>::DisposeObject();
}
