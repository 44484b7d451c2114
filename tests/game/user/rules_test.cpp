// The state questions screens ask of the record.
#include <gtest/gtest.h>

#include "engine/core/calendar.h"
#include "engine/json/json.h"
#include "game/user/data_manager.h"
#include "tests/game/user/recording_environment.h"

namespace {

constexpr int kGIFT = 2;
constexpr int kCLOTHES = 4;

// Starts each test from the record signed in SetUp; a test that needs another record calls Sign
// again, which replaces it.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Environment = std::make_shared<RecordingEnvironment>();
        // The second number of a gift limits who may take it: 502 with 3 is accepted for character
        // 3 and refused for 4, while 501 with 1 is accepted for 4 as well. Codes such as 777 and
        // 999 are left out on purpose.
        m_Environment->m_Items = {{200, {1, 0}}, {501, {kGIFT, 1}}, {502, {kGIFT, 3}}, {601, {kCLOTHES, 2}}};
        m_Data = std::make_unique<DataManager>(m_Environment);
        Sign(R"({
          "ITEM": {"200": {"ITEM_CODE": 200, "QTY": 30}, "501": {"ITEM_CODE": 501, "QTY": 2},
                   "502": {"ITEM_CODE": 502, "QTY": 0}, "601": {"ITEM_CODE": 601, "QTY": 1}},
          "STORY": {"ROUND": 2,
                    "CLEAR": {"10": {"ROUND": 1, "SELECT": {"4": 1}}, "11": {"ROUND": 2, "SELECT": {"7": 1, "8": 1}}},
                    "CRITICAL": {"12": true, "13": false},
                    "FAVOR": {"3": {"QTY": 40}},
                    "GIFT": {"3": {"501": 1}},
                    "PURCHASE_STORY": {"20": 1}, "PURCHASE_SELECT": {"30": 1}},
          "MAIL": {"1": {"OBTAIN_DT": 5}, "2": {}, "3": {"OBTAIN_DT": 0}}
        })");
        // Drops whatever signing in has notified, so a test compares only the notices it causes
        // itself.
        m_Environment->m_Notices.clear();
    }
    // The record must be well-formed JSON, because the parse result is dereferenced without a
    // check.
    void Sign(const char* record) {
        m_Data->SetUserData(*engine::json::parse(record), SettingData::kLOGIN_TYPE::Guest);
    }

    // Shared with m_Data, so a test can change an answer after the DataManager is built and the
    // next question sees it.
    std::shared_ptr<RecordingEnvironment> m_Environment;
    std::unique_ptr<DataManager> m_Data;
};

}  // namespace

TEST_F(RulesTest, ShortageOpensTheShopOnceWithTheToast) {
    // The record holds 30 of item 200, so 50 falls short. With false as the last argument the
    // answer comes without shop or toast.
    EXPECT_FALSE(m_Data->HasItemQty(200, 50, false));
    EXPECT_EQ(m_Environment->m_ShopPushes, 0);
    EXPECT_TRUE(m_Environment->m_Toasts.empty());

    EXPECT_FALSE(m_Data->HasItemQty(200, 50, true));
    // The second shortage finds the shop already live, so the push count stays at 1 while toast
    // and notice are repeated.
    EXPECT_FALSE(m_Data->HasItemQty(200, 50, true));
    EXPECT_EQ(m_Environment->m_ShopPushes, 1) << "the shop is pushed only while it is not live";
    EXPECT_EQ(m_Environment->m_Toasts, (std::vector<int>{2046, 2046}));
    EXPECT_EQ(m_Environment->m_Notices,
              (std::vector<UserNotice>{UserNotice::ShopShowPackage, UserNotice::ShopShowPackage}));
    // The toast number depends on the item code: 200 gives 2046, 201 gives 2048 and 999 gives 0,
    // which is still passed to ShowToast.
    EXPECT_FALSE(m_Data->HasItemQty(201, 1, true));
    EXPECT_FALSE(m_Data->HasItemQty(999, 1, true));
    EXPECT_EQ(m_Environment->m_Toasts, (std::vector<int>{2046, 2046, 2048, 0}));

    // Holding exactly the amount asked for is enough: 30 of 30.
    EXPECT_TRUE(m_Data->HasItemQty(200, 30, true));
    EXPECT_TRUE(m_Data->HasItemQty(PayData{200, 10}, false));
}

TEST_F(RulesTest, ZeroQuantityItemsAreOwnedButNotListed) {
    // 502 is in the record with quantity 0 and 777 is not there at all, yet both read as 0.
    EXPECT_EQ(m_Data->GetItemQty(502), 0);
    EXPECT_TRUE(m_Data->HasItemQty(502, 0, false));
    EXPECT_EQ(m_Data->GetItemQty(777), 0);
    // 501 and 502 are both gifts, but the quantity 0 of 502 keeps it off the list.
    auto gifts = m_Data->GetUserItems(kGIFT);
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0].ITEM_CODE, 501);
}

TEST_F(RulesTest, ClearsCountPerPlayThrough) {
    // The record is in round 2. Story 10 was cleared in round 1, so it counts over all rounds but
    // not for the current one; story 11 was cleared in round 2 and counts now.
    EXPECT_TRUE(m_Data->IsClearStoryAll(10));
    EXPECT_FALSE(m_Data->IsClearStory(10));
    EXPECT_TRUE(m_Data->IsClearStory(11));
    EXPECT_FALSE(m_Data->IsClearStoryAll(12));
    EXPECT_TRUE(m_Data->HasPurchaseStory(20));
    EXPECT_TRUE(m_Data->IsPurchaseStoryAll(20));
    // Code 30 stands under PURCHASE_SELECT only; stories and choices are looked up separately.
    EXPECT_FALSE(m_Data->HasPurchaseStory(30));
    EXPECT_TRUE(m_Data->HasPurchaseSelect(30));
    EXPECT_TRUE(m_Data->IsSuccessCritical(12));
    // A stored false (13) and a missing entry (14) give the same answer.
    EXPECT_FALSE(m_Data->IsSuccessCritical(13));
    EXPECT_FALSE(m_Data->IsSuccessCritical(14));
}

TEST_F(RulesTest, SelectedChoicesOfThePlayingStory) {
    // The same question changes with the playing story: 11 holds choices 7 and 8, 10 holds choice
    // 4. The choices of story 10 count although it was cleared in an earlier round.
    m_Environment->m_Playing = 11;
    EXPECT_TRUE(m_Data->IsSelectedIndex(7));
    EXPECT_FALSE(m_Data->IsSelectedIndex(4));
    m_Environment->m_Playing = 10;
    EXPECT_TRUE(m_Data->IsSelectedIndex(4));
    // The record has no story 0, so no choice can be found.
    m_Environment->m_Playing = 0;
    EXPECT_FALSE(m_Data->IsSelectedIndex(4));
}

TEST_F(RulesTest, GiftStates) {
    // The GIFT part lists 501 under character 3 only, so the same item is a duplicate for 3 and
    // usable for 4.
    EXPECT_EQ(m_Data->IsUsableGiftItem(501, 3), DataManager::kGIFT_STATE::Duplicate);
    EXPECT_EQ(m_Data->IsUsableGiftItem(501, 4), DataManager::kGIFT_STATE::Usable)
        << "a gift for any character";
    // The quantity plays no part in this answer: 502 is usable although the record holds 0 of it.
    EXPECT_EQ(m_Data->IsUsableGiftItem(502, 3), DataManager::kGIFT_STATE::Usable);
    EXPECT_EQ(m_Data->IsUsableGiftItem(502, 4), DataManager::kGIFT_STATE::InvalidTarget);
    EXPECT_EQ(m_Data->IsUsableGiftItem(999, 3), DataManager::kGIFT_STATE::InvalidItem);
    EXPECT_EQ(m_Data->GetFavor(3), 40);
    EXPECT_EQ(m_Data->GetFavor(4), 0);
}

TEST_F(RulesTest, AttendanceOpensAtLocalMidnight) {
    m_Environment->m_OffsetMinutes = 9 * 60;
    // 23:59 local on one day, then 00:00 local on the next.
    std::int64_t taken = engine::epochMsFromLocal({2026, 3, 1, 23, 59, 0}, 9 * 60);
    Sign(("{\"ATTENDANCE\": {\"DT\": " + std::to_string(taken) + "}}").c_str());
    // 30 seconds after 23:59:00 is still the same local day, and 60 seconds after is 00:00:00 of
    // the next. The calendar day decides, not 24 elapsed hours.
    m_Environment->m_Now = taken + 30'000;
    EXPECT_FALSE(m_Data->IsValidAttendance());
    m_Environment->m_Now = taken + 60'000;
    EXPECT_TRUE(m_Data->IsValidAttendance());
    Sign("{}");
    EXPECT_TRUE(m_Data->IsValidAttendance()) << "never taken";
}

TEST_F(RulesTest, MissionSecondsTruncateTowardZero) {
    Sign(R"({"MISSION": {"INDEX": 1, "EDDT": 100000}})");
    m_Environment->m_Now = 100000 - 1500;
    // 1500 ms left gives 1, 500 ms past the end gives 0 and 2500 ms past gives -2. Rounding down
    // would turn the last two into -1 and -3.
    EXPECT_EQ(m_Data->GetRemainMissionSeconds(), 1);
    m_Environment->m_Now = 100000 + 500;
    EXPECT_EQ(m_Data->GetRemainMissionSeconds(), 0);
    m_Environment->m_Now = 100000 + 2500;
    EXPECT_EQ(m_Data->GetRemainMissionSeconds(), -2);
}

TEST_F(RulesTest, EmptyMissionPicksARow) {
    Sign("{}");
    // With no mission in the record, the environment's PickMission chooses, and it answers 2
    // unless 2 is excluded.
    EXPECT_EQ(m_Data->GetUserMissionData()->INDEX, 2);
    EXPECT_EQ(m_Data->GetCurrentMissionIndex(), 2);
    // Row 9 fails HasMission, which knows 1 to 3, so the index reads as 0 instead of a new row
    // being picked.
    Sign(R"({"MISSION": {"INDEX": 9}})");
    EXPECT_EQ(m_Data->GetCurrentMissionIndex(), 0) << "a row the table lacks is no mission";
}

TEST_F(RulesTest, MailLists) {
    // Mail 1 has an obtain time and is left out. A missing time (2) and a time of 0 (3) both mean
    // not yet obtained.
    auto valid = m_Data->GetValidMailList();
    ASSERT_EQ(valid.size(), 2u);
    EXPECT_EQ(valid[0].MAIL_ID, 2);
    EXPECT_EQ(valid[1].MAIL_ID, 3);
    EXPECT_TRUE(m_Data->IsObtainableMail());
    EXPECT_EQ(m_Data->GetLastMailData()->MAIL_ID, 3);
    Sign(R"({"MAIL": {"1": {"OBTAIN_DT": 5}}})");
    EXPECT_FALSE(m_Data->IsObtainableMail());
    Sign("{}");
    EXPECT_EQ(m_Data->GetLastMailData(), nullptr);
}

TEST_F(RulesTest, MailTexts) {
    // The four mails cover a text in the current language, a TYPE without texts, neither of the
    // two, and a text in another language only.
    Sign(R"({"MAIL": {"1": {"LOCALIZATION": [{"LANGUAGE": "English", "TITLE": "Hi", "MESSAGE": "m-en"},
                                            {"LANGUAGE": "Korean", "TITLE": "안녕", "MESSAGE": "m-ko"}]},
                      "2": {"TYPE": 10}, "3": {}, "4": {"LOCALIZATION": [{"LANGUAGE": "English", "TITLE": "Only"}]}}})");
    // GetTitle and GetMessage take no environment, so the shared instance must have this one
    // before the texts are read. Dispose at the end keeps it from reaching later tests.
    DataManager::Instance().SetEnvironment(m_Environment);
    const auto& mails = *m_Data->UserMailData();
    EXPECT_EQ(mails[0].GetTitle(), "안녕");
    EXPECT_EQ(mails[0].GetMessage(), "m-ko");
    // TYPE 10 takes its texts from server texts 7004 and 7005, which RecordingEnvironment renders
    // as "text" plus the number.
    EXPECT_EQ(mails[1].GetTitle(), "text 7004");
    EXPECT_EQ(mails[1].GetMessage(), "text 7005");
    EXPECT_EQ(mails[2].GetTitle(), "");
    // Without a Korean entry the English one is used rather than an empty title.
    EXPECT_EQ(mails[3].GetTitle(), "Only");
    DataManager::Dispose();
}

TEST_F(RulesTest, EndingConditions) {
    using K = IfData::kTYPE;
    struct Case {
        const char* m_Name;
        DirectionData::kTYPE m_Type;
        std::vector<IfData> m_If;
        bool m_Expected;
    };
    // Each condition is a type, a code and a number. Character 3 has favor 40, so a demand for 40
    // passes and 41 fails. Every condition must hold: favor 1 is met in StoryNeverCleared, but
    // story 99 still makes it false. A story cleared in an earlier round is good enough.
    const Case cases[] = {
        {"NotAnEnding", DirectionData::kTYPE::Main, {}, false},
        {"EndingWithoutConditions", DirectionData::kTYPE::Ending, {}, true},
        {"HiddenWithFavorMet", DirectionData::kTYPE::Hidden, {{K::Favor, 3, 40}}, true},
        {"FavorShort", DirectionData::kTYPE::Ending, {{K::Favor, 3, 41}}, false},
        {"CostumeOwned", DirectionData::kTYPE::Ending, {{K::Clothes, 601, 1}}, true},
        {"StoryOfAnEarlierRound", DirectionData::kTYPE::Ending, {{K::Story, 10, 0}}, true},
        {"StoryNeverCleared", DirectionData::kTYPE::Ending, {{K::Favor, 3, 1}, {K::Story, 99, 0}}, false},
        {"CharacterConditionFails", DirectionData::kTYPE::Ending, {{K::Character, 3, 0}}, false},
    };
    for (const auto& item : cases) {
        DirectionData data;
        data.TYPE = item.m_Type;
        data.IF = item.m_If;
        EXPECT_EQ(m_Data->IsEndingCondition(&data), item.m_Expected) << item.m_Name;
    }
    EXPECT_FALSE(m_Data->IsEndingCondition(nullptr));
    EXPECT_EQ(m_Environment->m_ShopPushes, 0) << "the costume check never opens the shop";
}

TEST_F(RulesTest, EpisodeRewardWaits) {
    // The record from SetUp has a STORY part but no REWARD_SCENE_NUMBER, so nothing waits.
    EXPECT_FALSE(m_Data->IsEarnEpisodeReward());
    Sign(R"({"STORY": {"REWARD_SCENE_NUMBER": 3}})");
    EXPECT_TRUE(m_Data->IsEarnEpisodeReward());
}

// No record was ever signed in, which differs from signing in an empty one: attendance is refused
// here but open for an empty record, and the mission is null instead of being picked.
TEST(RulesWithoutRecord, AnswerNothing) {
    DataManager data(std::make_shared<RecordingEnvironment>());
    EXPECT_EQ(data.GetItemQty(200), 0);
    EXPECT_FALSE(data.IsClearStoryAll(1));
    EXPECT_FALSE(data.IsValidAttendance());
    EXPECT_EQ(data.GetUserMissionData(), nullptr);
    EXPECT_EQ(data.UserStoryData(), nullptr);
    EXPECT_TRUE(data.GetValidMailList().empty());
}
