// Server answers merged into a player's record: each case applies one answer to the same starting record and
// states the members that must differ afterwards (in the record's own list form) and the screen notices.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/json/record_value.h"
#include "game/user/data_manager.h"
#include "tests/game/user/recording_environment.h"

namespace {

using engine::json::Value;

// A small player as the sign-in fetch answers it: keyed objects for the lists.
constexpr const char* kSTART = R"({
  "DT": 100, "ACTIVE_DT": 5, "NAME": "Mina", "PREV_NAME": "",
  "AD": {"SHOP_AD_EDDT": 900, "SHOP_AD_COUNT": 1},
  "MISSION": {"INDEX": 2, "EDDT": 0},
  "SELECT": [{"INDEX": 8, "DT": 3}],
  "ITEM": {"200": {"ITEM_CODE": 200, "QTY": 1200, "DT": 1}, "201": {"ITEM_CODE": 201, "QTY": 3, "DT": 1}},
  "USED_ITEM": {"201": {"ITEM_CODE": 201, "QTY": 2, "DT": 1}},
  "STORY": {
    "ROUND": 1, "SCENE_NUMBER": 4, "REWARD_SCENE_NUMBER": 0,
    "CLEAR": {"10": {"INDEX": 10, "ROUND": 1, "DT": 7, "SELECT": {"3": "7", "DT": "7"}}},
    "CRITICAL": {"12": true},
    "FAVOR": {"2": {"INDEX": 2, "QTY": 15}},
    "GIFT": {"2": {"501": 1}},
    "PURCHASE_SELECT": {"40": 1},
    "PURCHASE_STORY": {}
  },
  "SHARE": {"CLOTHES": {"301": {"INDEX": 301, "INSTAGRAM_DT": 9}}},
  "MAIL": {
    "77": {"MAIL_ID": 77, "TYPE": 0, "REWARD": [{"ITEM_CODE": 200, "QTY": 50, "DT": 0}]},
    "9007199254740993": {"MAIL_ID": 9007199254740993, "TYPE": 10}
  }
})";

// The same player in the record's list form.
constexpr const char* kSTART_RECORD = R"({
  "DT": 100, "ACTIVE_DT": 5, "NAME": "Mina",
  "AD": {"SHOP_AD_EDDT": 900, "SHOP_AD_COUNT": 1},
  "MISSION": {"INDEX": 2},
  "SELECT": [{"INDEX": 8, "DT": 3}],
  "ITEM": [{"ITEM_CODE": 200, "QTY": 1200, "DT": 1}, {"ITEM_CODE": 201, "QTY": 3, "DT": 1}],
  "USED_ITEM": [{"ITEM_CODE": 201, "QTY": 2, "DT": 1}],
  "STORY": {
    "ROUND": 1, "SCENE_NUMBER": 4,
    "CLEAR": [{"INDEX": 10, "ROUND": 1, "DT": 7, "SELECT": [3]}],
    "CRITICAL": [{"INDEX": 12, "QTY": 1}],
    "FAVOR": [{"INDEX": 2, "QTY": 15}],
    "GIFT": [{"CHAR_CODE": 2, "ITEM": [501]}],
    "PURCHASE_SELECT": [{"INDEX": 40, "DT": 0}]
  },
  "SHARE": [{"TYPE": 0, "INDEX": 301, "INSTAGRAM_DT": 9}],
  "MAIL": [
    {"MAIL_ID": 77, "TYPE": 0, "REWARD": [{"ITEM_CODE": 200, "QTY": 50, "DT": 0}]},
    {"MAIL_ID": 9007199254740993, "TYPE": 10}
  ]
})";

// One partial answer and what it should do to the starting record. m_Changed is laid over that
// record, so a list in it has to be written out in full, unchanged entries included:
// FavorMergesByCharacter names characters 2 and 5 although 5 is the only new one. "{}" means that
// the record must stay as it was.
struct MergeCase {
    // Also becomes the name of the generated test, so it must be unique and made of letters,
    // digits or underscores.
    const char* m_Name;
    const char* m_Answer;
    const char* m_Changed;  // members that differ afterwards, in list form
    // Compared as a whole, so order and repeats count: NewItemsAppendWithTheirNotices expects
    // ShopRefreshTopBar twice. Left out, it means that the answer must send no notice.
    std::vector<UserNotice> m_Notices = {};
};

// The cases pin these rules. Entries are matched by key, overwritten field by field, and new ones
// go to the end in the answer's order. Null empties FAVOR, CRITICAL, CLEAR and GIFT, but leaves
// both purchase lists alone, and for a single mail it removes that mail. Keys that are not
// integers in range are skipped: "1.5", "abc" and, for an item, "99999999999", which is beyond 32
// bits. A MAIL object sends LobbyCheckNewMail even if every key in it is skipped, while a MAIL of
// the wrong type sends nothing.
const MergeCase kCASES[] = {
    {"FavorNullEmptiesTheList", R"({"STORY": {"FAVOR": null}})", R"({"STORY": {"FAVOR": []}})"},
    {"EmptyStoryChangesNothing", R"({"STORY": {}})", "{}"},
    {"FavorMergesByCharacter", R"({"STORY": {"FAVOR": {"2": {"QTY": 20}, "5": {"QTY": 3}}}})",
     R"({"STORY": {"FAVOR": [{"INDEX": 2, "QTY": 20}, {"INDEX": 5, "QTY": 3}]}})"},
    {"CriticalSuccessIsNeverOverwritten", R"({"STORY": {"CRITICAL": {"12": false}}})", "{}"},
    {"CriticalNewOutcomesAppend", R"({"STORY": {"CRITICAL": {"13": false, "14": true}}})",
     R"({"STORY": {"CRITICAL": [{"INDEX": 12, "QTY": 1}, {"INDEX": 13, "QTY": 0}, {"INDEX": 14, "QTY": 1}]}})"},
    {"CriticalNullEmptiesTheList", R"({"STORY": {"CRITICAL": null}})", R"({"STORY": {"CRITICAL": []}})"},
    {"ClearSelectSkipsTheTimeKey",
     R"({"STORY": {"CLEAR": {"11": {"INDEX": 11, "ROUND": 1, "DT": 8, "SELECT": {"3": "8", "5": "8", "DT": "8"}}}}})",
     R"({"STORY": {"CLEAR": [{"INDEX": 10, "ROUND": 1, "DT": 7, "SELECT": [3]},
                             {"INDEX": 11, "ROUND": 1, "DT": 8, "SELECT": [3, 5]}]}})"},
    {"ClearSelectKeepsJsonOrder", R"({"STORY": {"CLEAR": {"11": {"SELECT": {"9": 1, "2": 1, "5": 1}}}}})",
     R"({"STORY": {"CLEAR": [{"INDEX": 10, "ROUND": 1, "DT": 7, "SELECT": [3]},
                             {"INDEX": 11, "SELECT": [9, 2, 5]}]}})"},
    {"ClearOfAnotherRoundReplacesTheChoices",
     R"({"STORY": {"CLEAR": {"10": {"ROUND": 2, "DT": 9, "SELECT": {"6": "9", "DT": "9"}}}}})",
     R"({"STORY": {"CLEAR": [{"INDEX": 10, "ROUND": 2, "DT": 9, "SELECT": [6]}]}})"},
    {"ClearWithoutSelectKeepsTheChoices", R"({"STORY": {"CLEAR": {"10": {"DT": 9}}}})",
     R"({"STORY": {"CLEAR": [{"INDEX": 10, "ROUND": 1, "DT": 9, "SELECT": [3]}]}})"},
    {"ClearNullEmptiesTheList", R"({"STORY": {"CLEAR": null}})", R"({"STORY": {"CLEAR": []}})"},
    {"GiftAddsMissingCodesOnly", R"({"STORY": {"GIFT": {"2": {"502": 1, "501": 1}, "4": {"501": 1}}}})",
     R"({"STORY": {"GIFT": [{"CHAR_CODE": 2, "ITEM": [501, 502]}, {"CHAR_CODE": 4, "ITEM": [501]}]}})"},
    {"GiftNullEmptiesTheList", R"({"STORY": {"GIFT": null}})", R"({"STORY": {"GIFT": []}})"},
    {"PurchaseSelectAppendsOnce", R"({"STORY": {"PURCHASE_SELECT": {"40": 5, "41": true}}})",
     R"({"STORY": {"PURCHASE_SELECT": [{"INDEX": 40, "DT": 0}, {"INDEX": 41, "DT": 0}]}})"},
    {"PurchasesAreNeverEmptied", R"({"STORY": {"PURCHASE_SELECT": null, "PURCHASE_STORY": null}})", "{}"},
    {"PurchaseStoryAppends", R"({"STORY": {"PURCHASE_STORY": {"7": 1}}})",
     R"({"STORY": {"PURCHASE_STORY": [{"INDEX": 7, "DT": 0}]}})"},
    {"StoryNumbersOverwriteAndTemporariesAreIgnored",
     R"({"STORY": {"ROUND": 2, "SCENE_NUMBER": 0, "REWARD_SCENE_NUMBER": 3, "TEMP_FAVOR": {"2": 5},
                   "TEMP_REWARD": [1]}})",
     R"({"STORY": {"ROUND": 2, "SCENE_NUMBER": 0, "REWARD_SCENE_NUMBER": 3}})"},
    {"NewRoundEmptiesByNull",
     R"({"STORY": {"ROUND": 2, "SCENE_NUMBER": 0, "FAVOR": null, "CRITICAL": null, "GIFT": null}})",
     R"({"STORY": {"ROUND": 2, "SCENE_NUMBER": 0, "FAVOR": [], "CRITICAL": [], "GIFT": []}})"},
    {"GemsOverwriteAndRefreshTheTopBarAndShop",
     R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 1500, "DT": 2}}})",
     R"({"ITEM": [{"ITEM_CODE": 200, "QTY": 1500, "DT": 2}, {"ITEM_CODE": 201, "QTY": 3, "DT": 1}]})",
     {UserNotice::TopBarUpdateCash, UserNotice::ShopRefreshTopBar}},
    {"NewItemsAppendWithTheirNotices",
     R"({"ITEM": {"211": {"ITEM_CODE": 211, "QTY": 2}, "197": {"ITEM_CODE": 197, "QTY": 1},
                  "201": {"ITEM_CODE": 201, "QTY": 4}, "500": {"ITEM_CODE": 500, "QTY": 1}}})",
     R"({"ITEM": [{"ITEM_CODE": 200, "QTY": 1200, "DT": 1}, {"ITEM_CODE": 201, "QTY": 4, "DT": 1},
                  {"ITEM_CODE": 211, "QTY": 2}, {"ITEM_CODE": 197, "QTY": 1}, {"ITEM_CODE": 500, "QTY": 1}]})",
     {UserNotice::TopBarUpdateTicket, UserNotice::ShopRefreshTopBar, UserNotice::TopBarUpdateHint,
      UserNotice::ShopRefreshTopBar}},
    {"ItemWithZeroQuantityStays",
     R"({"ITEM": {"201": {"ITEM_CODE": 201, "QTY": 0, "DT": 5}}})",
     R"({"ITEM": [{"ITEM_CODE": 200, "QTY": 1200, "DT": 1}, {"ITEM_CODE": 201, "QTY": 0, "DT": 5}]})",
     {UserNotice::TopBarUpdateHint, UserNotice::ShopRefreshTopBar}},
    {"UsedItemStartsWithTheKeyAsCode", R"({"USED_ITEM": {"300": {"QTY": 1}}})",
     R"({"USED_ITEM": [{"ITEM_CODE": 201, "QTY": 2, "DT": 1}, {"ITEM_CODE": 300, "QTY": 1}]})"},
    {"MailNullRemovesItAndNotifiesTheLobby",
     R"({"MAIL": {"77": null}})",
     R"({"MAIL": [{"MAIL_ID": 9007199254740993, "TYPE": 10}]})",
     {UserNotice::LobbyCheckNewMail}},
    {"MailWithA64BitIdIsOverwrittenInPlace",
     R"({"MAIL": {"9007199254740993": {"OPEN_DT": 55}}})",
     R"({"MAIL": [{"MAIL_ID": 77, "TYPE": 0, "REWARD": [{"ITEM_CODE": 200, "QTY": 50, "DT": 0}]},
                  {"MAIL_ID": 9007199254740993, "TYPE": 10, "OPEN_DT": 55}]})",
     {UserNotice::LobbyCheckNewMail}},
    {"NewMailAppends",
     R"({"MAIL": {"9223372036854775807": {"MAIL_ID": 9223372036854775807, "STDT": 1}}})",
     R"({"MAIL": [{"MAIL_ID": 77, "TYPE": 0, "REWARD": [{"ITEM_CODE": 200, "QTY": 50, "DT": 0}]},
                  {"MAIL_ID": 9007199254740993, "TYPE": 10},
                  {"MAIL_ID": 9223372036854775807, "STDT": 1}]})",
     {UserNotice::LobbyCheckNewMail}},
    {"ShareIsKeptPerType",
     R"({"SHARE": {"ILLUST": {"301": {"TWITTER_DT": 4}}, "CLOTHES": {"301": {"TWITTER_DT": 6}}}})",
     R"({"SHARE": [{"TYPE": 0, "INDEX": 301, "INSTAGRAM_DT": 9, "TWITTER_DT": 6},
                   {"TYPE": 1, "INDEX": 301, "TWITTER_DT": 4}]})"},
    {"PlainFieldsAndNestedRecordsOverwriteByKey", R"({"DT": 101, "NAME": "Jun", "AD": {"SHOP_AD_COUNT": 2}})",
     R"({"DT": 101, "NAME": "Jun", "AD": {"SHOP_AD_EDDT": 900, "SHOP_AD_COUNT": 2}})"},
    {"NonIntegerKeysAreSkipped",
     R"({"ITEM": {"abc": {"ITEM_CODE": 5, "QTY": 1}, "1.5": {"QTY": 1}, "99999999999": {"QTY": 1}},
         "STORY": {"FAVOR": {"x": {"QTY": 1}}, "CLEAR": {"": {"ROUND": 1}}},
         "MAIL": {"x": null, "-": {"STDT": 1}}})",
     "{}",
     {UserNotice::LobbyCheckNewMail}},
    {"WrongTypesChangeNothing",
     R"({"NAME": 5, "TUTORIAL": "abc", "AD": 3, "SELECT": {"a": 1}, "STORY": [1], "ITEM": "x",
         "USED_ITEM": {"201": 7}, "SHARE": 1, "MAIL": [1], "NAME": null})",
     "{}"},
    {"WrongTypesInsideStoryChangeNothing",
     R"({"STORY": {"FAVOR": 5, "CLEAR": [1], "CRITICAL": {"13": "yes"}, "GIFT": "a", "ROUND": "x"}})", "{}"},
    {"UnknownMembersAreIgnored", R"({"OBTAIN_ITEM": {"200": {"QTY": 9}}, "RESULT": 1, "SELECT_REWARD": [],
                                     "SOMETHING_NEW": {"A": 1}})",
     "{}"},
};

// Gives each case a DataManager that already holds the starting record, since a partial answer has
// no effect without one.
class MergeTest : public ::testing::TestWithParam<MergeCase> {
protected:
    void SetUp() override {
        m_Environment = std::make_shared<RecordingEnvironment>();
        m_Data = std::make_unique<DataManager>(m_Environment);
        // The starting record goes through the full-record conversion, which
        // FullRecord.KeyedPartsBecomeLists checks on its own. If that test fails too, look there
        // before suspecting the merge.
        m_Data->SetUserData(*engine::json::parse(kSTART), SettingData::kLOGIN_TYPE::Guest);
        // Loading the full record may send notices of its own; clearing them leaves only those the
        // partial answer causes.
        m_Environment->m_Notices.clear();
    }

    // Shared with the DataManager, which reports to it; the test keeps this pointer to read what
    // was recorded.
    std::shared_ptr<RecordingEnvironment> m_Environment;
    std::unique_ptr<DataManager> m_Data;
};

// Reads the list form directly, without the DataManager, so the expected value does not depend on
// the conversion under test. Members left out of kSTART_RECORD, such as PREV_NAME, take their
// defaults, which equal the empty or zero values in kSTART.
UserData startRecord() {
    return *engine::json::readRecord<UserData>(kSTART_RECORD);
}

}  // namespace

// The keyed form loses its keys on the way in: CRITICAL {"12": true} becomes INDEX 12 with QTY 1,
// GIFT {"2": {"501": 1}} becomes CHAR_CODE 2 with ITEM [501], and the DT inside a CLEAR's SELECT
// is a time and not a choice, so only 3 remains. The mail id 9007199254740993 is 2^53 + 1, which a
// double cannot hold; passing it through one would give ...992 and fail the comparison.
TEST(FullRecord, KeyedPartsBecomeLists) {
    auto environment = std::make_shared<RecordingEnvironment>();
    DataManager data(environment);
    data.SetUserData(*engine::json::parse(kSTART), SettingData::kLOGIN_TYPE::Guest);
    ASSERT_TRUE(data.HasUserData());
    EXPECT_EQ(*data.GetUserData(), startRecord()) << engine::json::writeRecord(*data.GetUserData());
    EXPECT_EQ(data.GetSettingData().LOGIN_TYPE, SettingData::kLOGIN_TYPE::Guest);
    // The login type is saved as a number, 5 for Guest. Renumbering the enum would break this
    // check and change the meaning of settings already saved.
    EXPECT_NE(environment->m_Preferences["SettingData"].find("\"LOGIN_TYPE\":5"), std::string::npos);
}

TEST(FullRecord, ReplacesTheWholeRecord) {
    DataManager data(std::make_shared<RecordingEnvironment>());
    data.SetUserData(*engine::json::parse(kSTART), SettingData::kLOGIN_TYPE::Guest);
    // The second record names only DT and ITEM, so NAME, STORY, MAIL and the rest have to go back
    // to their defaults and not keep Mina's values.
    data.SetUserData(*engine::json::parse(R"({"DT": 3, "ITEM": {"5": {"ITEM_CODE": 5, "QTY": 1}}})"),
                     SettingData::kLOGIN_TYPE::PlayGames);
    UserData expected;
    expected.DT = 3;
    // Item code, quantity and time; the answer has no DT, so the time is 0.
    expected.ITEM = {{5, 1, 0}};
    EXPECT_EQ(*data.GetUserData(), expected) << engine::json::writeRecord(*data.GetUserData());
}

TEST(FullRecord, NotAnObjectLeavesTheRecord) {
    engine::LogCapture capture;
    DataManager data(std::make_shared<RecordingEnvironment>());
    data.SetUserData(*engine::json::parse(kSTART), SettingData::kLOGIN_TYPE::Guest);
    // "[1, 2]" is valid JSON, so parsing succeeds and it is SetUserData that has to turn it down.
    // It must do so before it stores anything: the login type stays Guest as well.
    data.SetUserData(*engine::json::parse("[1, 2]"), SettingData::kLOGIN_TYPE::Google);
    EXPECT_EQ(*data.GetUserData(), startRecord());
    EXPECT_EQ(data.GetSettingData().LOGIN_TYPE, SettingData::kLOGIN_TYPE::Guest);
    EXPECT_TRUE(capture.contains("not an object"));
}

// Builds the expected record from the case, applies the answer to the real one and compares the
// two.
TEST_P(MergeTest, ChangesOnlyWhatTheRulesSay) {
    const MergeCase& merge = GetParam();
    auto answer = engine::json::parse(merge.m_Answer);
    // Both JSON texts of a case are checked before the merge, so a typo in the table is reported
    // with its text and not as a merge failure.
    ASSERT_TRUE(answer) << merge.m_Answer;
    UserData expected = startRecord();
    // Members that m_Changed does not name keep their starting values.
    ASSERT_TRUE(engine::json::overwriteRecord(expected, merge.m_Changed)) << merge.m_Changed;

    m_Data->ApplyPartialUpdate(*answer);

    // The whole record is compared, so a change in a part the case does not mention fails too.
    // Both records are printed as JSON, because a bare mismatch would not show which member
    // differs.
    EXPECT_EQ(*m_Data->GetUserData(), expected)
        << "got      " << engine::json::writeRecord(*m_Data->GetUserData()) << "\nexpected "
        << engine::json::writeRecord(expected);
    EXPECT_EQ(m_Environment->m_Notices, merge.m_Notices);
}

INSTANTIATE_TEST_SUITE_P(Answers, MergeTest, ::testing::ValuesIn(kCASES),
                         [](const auto& info) { return std::string(info.param.m_Name); });

// The answer is well formed and would add an item, but a partial answer never creates a record;
// only a full one does.
TEST(PartialUpdate, WithoutARecordChangesNothing) {
    DataManager data(std::make_shared<RecordingEnvironment>());
    auto answer = engine::json::parse(R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 1}}, "NAME": "x"})");
    data.ApplyPartialUpdate(*answer);
    EXPECT_FALSE(data.HasUserData());
}

// The flag follows item 202. A full record states everything that is owned, so leaving the item
// out turns the flag off; a partial answer states only what changed, so leaving it out says
// nothing.
TEST(AdRemoval, FlagFollowsFullRecordsAndSurvivesPartialOnes) {
    auto environment = std::make_shared<RecordingEnvironment>();
    DataManager data(environment);
    // The quantity is 0 on purpose: the entry itself counts, not how many there are.
    data.SetUserData(*engine::json::parse(R"({"ITEM": {"202": {"ITEM_CODE": 202, "QTY": 0}}})"),
                     SettingData::kLOGIN_TYPE::Guest);
    EXPECT_TRUE(environment->m_AdsIgnore) << "owning the item at all turns advertisements off";

    // This answer is about item 200 alone, so the flag from the full record has to survive it.
    auto partial = engine::json::parse(R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 10}}})");
    data.ApplyPartialUpdate(*partial);
    EXPECT_TRUE(environment->m_AdsIgnore);

    // The same content as the partial answer above, now as a full record: here the absence of 202
    // means that it is not owned.
    data.SetUserData(*engine::json::parse(R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 10}}})"),
                     SettingData::kLOGIN_TYPE::Guest);
    EXPECT_FALSE(environment->m_AdsIgnore);

    // A partial answer can turn the flag on, so a purchase takes effect without waiting for the
    // next full record.
    auto bought = engine::json::parse(R"({"ITEM": {"202": {"ITEM_CODE": 202, "QTY": 1}}})");
    data.ApplyPartialUpdate(*bought);
    EXPECT_TRUE(environment->m_AdsIgnore);
}

// The answer states new totals, and the gain is the total minus what the record holds.
// ParseToObtainItem therefore has to run before ApplyPartialUpdate: once merged, item 200 would
// already stand at 1500 and its gain would come out as 0.
TEST(ObtainItem, GainsAgainstWhatIsOwnedBeforeTheMerge) {
    DataManager data(std::make_shared<RecordingEnvironment>());
    data.SetUserData(*engine::json::parse(kSTART), SettingData::kLOGIN_TYPE::Guest);
    // Item 200 goes from 1200 to 1500, a gain of 300. Item 700 is not owned yet, so all 130 are
    // gained. Item 201 has no ITEM_CODE, so its key supplies the code, and 3 against 3 owned is 0.
    // The key "x" is not a number and is skipped.
    auto answer = engine::json::parse(R"({"OBTAIN_ITEM": {"200": {"ITEM_CODE": 200, "QTY": 1500},
        "x": {"ITEM_CODE": 9, "QTY": 1}, "700": {"ITEM_CODE": 700, "QTY": 130}, "201": {"QTY": 3}},
        "ITEM": {"200": {"ITEM_CODE": 200, "QTY": 1500}}})");
    auto queue = data.ParseToObtainItem(engine::json::member(*answer, "OBTAIN_ITEM"));
    // A gain of 0 still takes a place in the queue, and the queue keeps the order of the answer.
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0], (ItemQtyData{200, 300, 0}));
    EXPECT_EQ(queue[1], (ItemQtyData{700, 130, 0}));
    EXPECT_EQ(queue[2], (ItemQtyData{201, 0, 0}));
    // Null stands for an answer that has no such member and gives an empty queue.
    EXPECT_TRUE(data.ParseToObtainItem(nullptr).empty());
}

TEST(PurchaseHistory, FullRecordReplacesAndAnswersAddNewIdentifiers) {
    DataManager data(std::make_shared<RecordingEnvironment>());
    data.SetUserData(*engine::json::parse(R"({"PURCHASE": {"5": {"1000": "a"}, "x": {"1": "b"}}})"),
                     SettingData::kLOGIN_TYPE::Guest);
    EXPECT_EQ(data.GetPurchaseHistory().Count(5), 1);
    auto answer =
        engine::json::parse(R"({"PURCHASE": {"5": {"1000": "a", "2000": "c"}, "6": {"3000": ""}}})");
    data.ApplyPartialUpdate(*answer);
    // Find gives a pointer, so it is checked before the next line reads through it.
    ASSERT_NE(data.GetPurchaseHistory().Find(5), nullptr);
    EXPECT_EQ(*data.GetPurchaseHistory().Find(5), (std::vector<PurchaseEntry>{{1000, "a"}, {2000, "c"}}));
    EXPECT_EQ(data.GetPurchaseHistory().Count(6), 1);
    // A full record without PURCHASE empties the history, whereas a partial answer only adds to
    // it.
    data.SetUserData(*engine::json::parse("{}"), SettingData::kLOGIN_TYPE::Guest);
    EXPECT_EQ(data.GetPurchaseHistory().Count(5), 0);
}
