#pragma once
// The store's in-app review prompt, asked at most once per installation: the stored preference
// "IsAppReview" is set before the store answers, so a request that fails or is dismissed is not repeated.
#include "game/frame/action.h"
#include "game/frame/singleton_game_object.h"

namespace sdk {
class ReviewService;
}

class AppReviewManager : public SingletonGameObject<AppReviewManager> {
    ENGINE_COMPONENT(AppReviewManager, SingletonGameObject<AppReviewManager>)
public:
    static constexpr const char* kPREFS_KEY_APP_REVIEW = "IsAppReview";

    // The review service; it must outlive the manager. Without one the store's default (no review
    // available) answers.
    static void SetReviewService(sdk::ReviewService* service) { s_Service = service; }

    // `callback` (may be empty) runs exactly once when the request is over, however it ended.
    void RequestReview(Action callback);

    bool IsAlreadyReview();
    void SetIsAlreadyReview(bool value);

    void DisposeObject() override;

private:
    void Finish();

    static inline sdk::ReviewService* s_Service = nullptr;
    Action m_ReviewCallback;
    int m_IsAlreadyReview = -1;  // -1 = not read yet
};
