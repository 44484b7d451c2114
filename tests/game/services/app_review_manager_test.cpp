// The store review is asked at most once per install, whatever the store answered.
#include "game/services/app_review_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "engine/testing/headless_game.h"
#include "game/frame/preference_manager.h"
#include "sdk/review/review_service.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own preference file, which plays the part of one install of the game.
class ReviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Root = fs::temp_directory_path() /
                 ("review_" + std::to_string(::getpid()) + "_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
        PreferenceManager::Instance()->Open(m_Root / "prefs.json");
    }
    void TearDown() override {
        // Asking HasInstance() first avoids creating a manager just to dispose of it.
        if (AppReviewManager::HasInstance())
            AppReviewManager::Instance()->DisposeObject();
        // The store is a local variable of the test, so its address must not stay registered after
        // the test.
        AppReviewManager::SetReviewService(nullptr);
        m_Game.reset();
        fs::remove_all(m_Root);
    }
    // A new run of the game on the same install.
    static AppReviewManager* Restarted() {
        if (AppReviewManager::HasInstance())
            AppReviewManager::Instance()->DisposeObject();
        return AppReviewManager::Instance();
    }

    fs::path m_Root;
    std::unique_ptr<engine::HeadlessGame> m_Game = std::make_unique<engine::HeadlessGame>();
};

TEST_F(ReviewTest, AskedOncePerInstallWhetherTheStoreShowedItOrNot) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available ? "store shows the review" : "store has no review");
        // Without the stored flag this counts as a new install, so the second round does not
        // inherit the answer of the first.
        PreferenceManager::Instance()->DeleteKey(AppReviewManager::kPREFS_KEY_APP_REVIEW);
        sdk::ReviewService store(sdk::ReviewService::Settings{available});
        AppReviewManager::SetReviewService(&store);
        int called = 0;
        Restarted()->RequestReview([&] { ++called; });
        EXPECT_EQ(called, 1);
        EXPECT_EQ(store.flowsLaunched(), available ? 1 : 0);
        // Asked through a new manager, so the refusal has to come from the stored preference and
        // not from a member of the old object.
        Restarted()->RequestReview([&] { ++called; });
        // A request without a callback must be accepted as well.
        AppReviewManager::Instance()->RequestReview(nullptr);
        EXPECT_EQ(called, 2) << "the second request ends at once";
        EXPECT_EQ(store.flowsLaunched(), available ? 1 : 0) << "and shows nothing";
    }
}

TEST_F(ReviewTest, SettingTheSameValueAgainWritesNothing) {
    AppReviewManager* reviews = Restarted();
    reviews->SetIsAlreadyReview(true);
    EXPECT_EQ(PreferenceManager::Instance()->LoadInt(AppReviewManager::kPREFS_KEY_APP_REVIEW, 0), 1);
    // The setter would store 1, so 7 is a value it cannot produce. If it is still there after the
    // second call, nothing was written; a 1 would show a needless write.
    PreferenceManager::Instance()->SaveInt(AppReviewManager::kPREFS_KEY_APP_REVIEW, 7);  // marks a write
    reviews->SetIsAlreadyReview(true);
    EXPECT_EQ(PreferenceManager::Instance()->LoadInt(AppReviewManager::kPREFS_KEY_APP_REVIEW, 0), 7);
}

}  // namespace
