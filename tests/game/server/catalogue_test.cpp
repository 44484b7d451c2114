// Every request operation sends its function, API type and members after the envelope head, and hands the
// caller what its row says.
#include <functional>

#include "tests/game/server/protocol_fixture.h"

namespace {

// Status at 1,000,000 ms, no elapsed time, UTC: the head every request starts with.
constexpr const char* kHEAD = R"("UUID":"u1","LOCAL_DT":"1000000",)";
// Follows API_TYPE in the envelope, which differs by row and so splits the fixed text in two. The
// 3 is the SERVER_VERSION from SetStatus and the 100 is the DT of the record signed in by
// SendsItsRow; DT travels as a string, the version as a number.
constexpr const char* kTAIL = R"("SERVER_VERSION":3,"DT":"100")";

// One request operation with the call that sends it and the text it must produce. The name becomes
// part of the test name, so it has to be unique and made of characters that GoogleTest accepts
// there.
struct CatalogueCase {
    const char* m_Name;
    std::function<void(NetworkManager&)> m_Send;
    const char* m_Function;
    int m_ApiType;
    // The comparison is on text, so members must stand in sending order and without spaces.
    const char* m_Members;  // after the head, compact; "" for none
};

// The id is 2^53 + 1, which a double cannot hold, so the expected string fails if the id passes
// through floating point on its way. OPEN_DT is left unset to keep the mail unread, and the object
// has static lifetime because a row passes its address.
const MailData kUNREAD_MAIL{.MAIL_ID = 9007199254740993};

// Several rows differ in ways that are easy to miss. SkipStory and JumpStory send the same type 9
// and member name. The ad flag is 1 or 0 in the story and user rows but true or false in the
// mission rows. ReqChangeMission is overloaded: a bool sends type 2 with AD, an int sends type 5
// with INDEX. StartMission takes no index; its 2 comes from the signed-in record.
const CatalogueCase kCASES[] = {
    {"StartStory", [](NetworkManager& n) { n.ReqStartStory(7, nullptr); }, "story", 12, R"("INDEX":7)"},
    {"ClearStoryWithoutChoices", [](NetworkManager& n) { n.ReqClearStory(7, {}, nullptr); }, "story", 11,
     R"("INDEX":7,"SELECT":"")"},
    {"ClearStoryWithChoices",
     [](NetworkManager& n) {
         // Choice 31 is passed twice but sent once, at its first place. Each choice maps to the
         // current time as a string, with one more DT member at the end; without choices, SELECT
         // is an empty string and not an object.
         n.ReqClearStory(7, {31, 22, 31}, nullptr);
     },
     "story", 11, R"("INDEX":7,"SELECT":{"31":"1000000","22":"1000000","DT":"1000000"})"},
    {"SkipStory", [](NetworkManager& n) { n.ReqSkipStory(4, nullptr); }, "story", 9,
     R"("NEXT_SCENE_NUMBER":4)"},
    {"JumpStory", [](NetworkManager& n) { n.ReqJumpStory(3, nullptr); }, "story", 9,
     R"("NEXT_SCENE_NUMBER":3)"},
    {"BuySelect", [](NetworkManager& n) { n.ReqBuySelect(40, nullptr); }, "story", 3, R"("INDEX":40)"},
    {"RewardSelect", [](NetworkManager& n) { n.ReqRewardSelect(41, nullptr); }, "story", 4, R"("INDEX":41)"},
    {"UseHint", [](NetworkManager& n) { n.ReqUseHint(nullptr); }, "story", 8, ""},
    {"InputNameTrimmed", [](NetworkManager& n) { n.ReqInputName("  하나 \t", nullptr); }, "story", 6,
     R"("NAME":"하나")"},
    {"ResetStory", [](NetworkManager& n) { n.ReqResetStory(nullptr); }, "story", 7, ""},
    {"EpisodeRewardByAd", [](NetworkManager& n) { n.ReqObtainEpisodeReward(true, nullptr); }, "story", 10,
     R"("AD":1)"},
    {"EpisodeReward", [](NetworkManager& n) { n.ReqObtainEpisodeReward(false, nullptr); }, "story", 10,
     R"("AD":0)"},
    {"SendGift", [](NetworkManager& n) { n.ReqSendGift(501, 3, nullptr); }, "story", 2,
     R"("ITEM_CODE":501,"CHARACTER_INDEX":3)"},
    {"Attendance", [](NetworkManager& n) { n.ReqAttendanceV2(2, true, nullptr); }, "user", 12,
     R"("INDEX":2,"AD":1)"},
    {"PuzzleReward", [](NetworkManager& n) { n.ReqPuzzleReward(nullptr); }, "user", 3, ""},
    {"ExchangePuzzlePiece", [](NetworkManager& n) { n.ReqExchangePuzzlePiece(nullptr); }, "user", 7, ""},
    {"EquipCostume", [](NetworkManager& n) { n.ReqEquipCostume(601, nullptr); }, "user", 4, R"("INDEX":601)"},
    {"ShareSNS",
     [](NetworkManager& n) {
         // The enum values travel as their names, and the members go out as TYPE, INDEX, SNS_TYPE,
         // not in the order of the arguments.
         n.ReqShareSNS(NetworkManager::kSNS::Twitter, UserShareData::kTYPE::Illust, 12, nullptr);
     },
     "user", 5, R"("TYPE":"Illust","INDEX":12,"SNS_TYPE":"Twitter")"},
    {"Review", [](NetworkManager& n) { n.ReqReview(nullptr); }, "user", 6, ""},
    {"TutorialClear", [](NetworkManager& n) { n.ReqTutorialClear(nullptr); }, "user", 8, ""},
    {"StartMission", [](NetworkManager& n) { n.ReqStartMission(nullptr); }, "mission", 1, R"("INDEX":2)"},
    {"ChangeMissionByAd", [](NetworkManager& n) { n.ReqChangeMission(true, nullptr); }, "mission", 2,
     R"("AD":true)"},
    {"FreeChangeMission", [](NetworkManager& n) { n.ReqChangeMission(3, nullptr); }, "mission", 5,
     R"("INDEX":3)"},
    {"ShortenMissionWithGems", [](NetworkManager& n) { n.ReqReductionMission(false, nullptr); }, "mission", 3,
     R"("AD":false)"},
    {"FinishMission", [](NetworkManager& n) { n.ReqFinishMission(nullptr); }, "mission", 4, ""},
    {"OpenMail", [](NetworkManager& n) { n.ReqOpenMail(&kUNREAD_MAIL, nullptr); }, "mail", 1,
     R"("MAIL_ID":"9007199254740993")"},
    {"OpenAllMail", [](NetworkManager& n) { n.ReqOpenMail(nullptr, nullptr); }, "mail", 1, ""},
    {"ObtainMail", [](NetworkManager& n) { n.ReqObtainMail(77, {}, nullptr); }, "mail", 2,
     R"("MAIL_ID":"77")"},
    {"ObtainAllMailWithPicks",
     [](NetworkManager& n) {
         // Mail id 0 stands for all mail and leaves MAIL_ID out. The picks are keyed by mail id
         // and then by position, "0" and "1", and the third number of a pick is not sent.
         n.ReqObtainMail(0, {{77, {{201, 1, 0}, {211, 2, 0}}}}, nullptr);
     },
     "mail", 2, R"("SELECTED_ITEM":{"77":{"0":{"ITEM_CODE":201,"QTY":1},"1":{"ITEM_CODE":211,"QTY":2}}})"},
    {"DeleteMail", [](NetworkManager& n) { n.ReqDeleteMail(77, nullptr); }, "mail", 3, R"("MAIL_ID":"77")"},
    {"DeleteAllMail", [](NetworkManager& n) { n.ReqDeleteMail(0, nullptr); }, "mail", 3, ""},
    {"Purchase", [](NetworkManager& n) { n.ReqPurchase(5, NetworkManager::Callback{}); }, "shop", 1,
     R"("INDEX":5)"},
    {"SellClothes", [](NetworkManager& n) { n.ReqSellClothes(601, nullptr); }, "shop", 2,
     R"("ITEM_CODE":601)"},
    {"RewardedAd", [](NetworkManager& n) { n.ReqShopRewardedAd(nullptr); }, "shop", 3, ""},
    {"Offerwall", [](NetworkManager& n) { n.ReqOfferwall("wall", 40); }, "shop", 4,
     R"("NAME":"wall","REWARD":40)"},
};

class CatalogueTest : public ProtocolTest, public ::testing::WithParamInterface<CatalogueCase> {};

// Builds the whole expected argument for a row. UseHint, for example, gives
// {"UUID":"u1","LOCAL_DT":"1000000","API_TYPE":8,"SERVER_VERSION":3,"DT":"100"}.
std::string expectedArgument(const CatalogueCase& row) {
    std::string text =
        std::string("{") + kHEAD + "\"API_TYPE\":" + std::to_string(row.m_ApiType) + "," + kTAIL;
    // The comma belongs to the members, so a row without them must not leave one before the
    // closing brace.
    if (*row.m_Members)
        text += std::string(",") + row.m_Members;
    return text + "}";
}

}  // namespace

TEST_P(CatalogueTest, SendsItsRow) {
    SetStatus();
    // This record feeds the expectations: DT 100 is the value in kTAIL, and mission INDEX 2 is
    // what StartMission sends.
    SignIn(R"({"DT": 100, "MISSION": {"INDEX": 2}})");
    GetParam().m_Send(*m_Network);
    ASSERT_EQ(m_Functions.m_Calls.size(), 1u);
    EXPECT_EQ(m_Functions.m_Calls[0].m_Name, GetParam().m_Function);
    EXPECT_EQ(m_Functions.m_Calls[0].m_Argument, expectedArgument(GetParam()));
}

// The generator puts the row's name in place of a number, so a failure reads as
// Operations/CatalogueTest.SendsItsRow/UseHint.
INSTANTIATE_TEST_SUITE_P(Operations, CatalogueTest, ::testing::ValuesIn(kCASES),
                         [](const auto& info) { return std::string(info.param.m_Name); });

// OBTAIN_ITEM holds the new total and not the gain. The player had 100 and the answer says 130, so
// the queue gets a single entry of 30.
TEST_F(ProtocolTest, ObtainedItemsAreTheGainsHandedOverAfterTheMerge) {
    SetStatus();
    SignIn(R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 100}}})");
    std::optional<std::deque<ItemQtyData>> queue;
    int ownedWhenHanded = 0;
    m_Network->ReqClearStory(7, {}, [&](std::deque<ItemQtyData> items) {
        queue = std::move(items);
        // Reading the quantity inside the callback proves the order: 130 here means that the
        // answer was merged before the items were handed over.
        ownedWhenHanded = Data().GetItemQty(200);
    });
    AnswerLast(R"({"OBTAIN_ITEM": {"200": {"ITEM_CODE": 200, "QTY": 130}},
                   "ITEM": {"200": {"ITEM_CODE": 200, "QTY": 130}}, "STORY": {"CLEAR": {"7": {"ROUND": 0}}}})");
    ASSERT_TRUE(queue);
    ASSERT_EQ(queue->size(), 1u);
    EXPECT_EQ(queue->front().QTY, 30);
    EXPECT_EQ(ownedWhenHanded, 130);
    EXPECT_TRUE(Data().IsClearStory(7));

    // The reset makes an untouched queue distinguishable from an empty one. The refused answer
    // also lists items, and they must not reach the callback.
    queue.reset();
    m_Network->ReqFinishMission([&](std::deque<ItemQtyData> items) { queue = std::move(items); });
    AnswerLast(R"({"ERROR": {"CODE": 2003, "INDEX": 0}, "OBTAIN_ITEM": {"200": {"QTY": 500}}})");
    EXPECT_FALSE(queue) << "no queue is delivered for a refused request";
}

TEST_F(ProtocolTest, RewardSelectHandsOverTheRewardListOutOfTheStory) {
    SetStatus();
    SignIn("{}");
    std::optional<std::string> reward;
    // The callback gets a pointer to the SELECT_REWARD node, or null, and dumps it at once, so the
    // test keeps text and not the pointer. The rest of STORY is still merged, as SCENE_NUMBER
    // shows.
    m_Network->ReqRewardSelect(
        41, [&](const NetworkManager::Json* node) { reward = node ? engine::json::dump(*node) : "none"; });
    AnswerLast(R"({"STORY": {"SELECT_REWARD": [{"ITEM_CODE": 201, "QTY": 1}], "SCENE_NUMBER": 2}})");
    EXPECT_EQ(reward, R"([{"ITEM_CODE":201,"QTY":1}])");
    EXPECT_EQ(Data().UserStoryData()->SCENE_NUMBER, 2);
}

TEST_F(ProtocolTest, InvalidMailIsDroppedThroughTheRawUpdate) {
    SetStatus(1'000'000);
    // The clock stands at 1,000,000. Mail 100 has no dates and stays, 101 ended at 2 and goes, 102
    // has a start without an end and goes, and 103 runs until 2,000,000 and stays.
    SignIn(R"({"MAIL": {"100": {}, "101": {"STDT": 1, "EDDT": 2}, "102": {"STDT": 5},
                        "103": {"STDT": 5, "EDDT": 2000000}}})");
    bool done = false;
    m_Network->ReqClearInvalidMail([&] { done = true; });
    ASSERT_EQ(m_Functions.m_Calls.size(), 1u);
    EXPECT_EQ(m_Functions.m_Calls[0].m_Name, "onUpdateUserData");
    auto argument = LastArgument();
    EXPECT_EQ(argument["API_TYPE"], 0);
    // A null value asks for the entry to be removed. The nulls in the answer then delete 101 and
    // 102 from the local record, leaving two of the four mails.
    EXPECT_EQ(engine::json::dump(argument["MAIL"]), R"({"101":null,"102":null})");
    AnswerLast(R"({"MAIL": {"101": null, "102": null}})");
    EXPECT_TRUE(done);
    ASSERT_EQ(Data().UserMailData()->size(), 2u);
    EXPECT_EQ(m_Environment->m_Notices, std::vector<UserNotice>{UserNotice::LobbyCheckNewMail});

    done = false;
    m_Network->ReqClearInvalidMail([&] { done = true; });
    EXPECT_TRUE(done) << "nothing invalid: no request";
    EXPECT_EQ(m_Functions.m_Calls.size(), 1u);
}

TEST_F(ProtocolTest, OpenedMailIsNotOpenedAgain) {
    SetStatus();
    SignIn("{}");
    bool done = false;
    // A set OPEN_DT marks the mail as opened. The callback still runs at once, so the caller goes
    // on as after a real request.
    MailData opened{.MAIL_ID = 5, .OPEN_DT = 1};
    m_Network->ReqOpenMail(&opened, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(m_Functions.m_Calls.empty());
}

TEST_F(ProtocolTest, PurchaseReportsAndNotifiesAfterTheCallback) {
    SetStatus();
    SignIn("{}");
    std::vector<std::string> order;
    // The callback writes down how many purchases were reported so far; "callback 0" proves that
    // it runs before the report to the environment.
    m_Network->ReqPurchase(
        5, [&] { order.push_back("callback " + std::to_string(m_Environment->m_Purchases.size())); });
    AnswerLast(R"({"PURCHASE": {"5": {"1000": "p1"}}, "MAIL": {"9": {"MAIL_ID": 9}}})");
    EXPECT_EQ(order, std::vector<std::string>{"callback 0"});
    EXPECT_EQ(m_Environment->m_Purchases, std::vector<int>{5});
    // Two equal notices are expected: a MAIL part in an answer gives one, as in the invalid mail
    // test, and the purchase adds another.
    EXPECT_EQ(m_Environment->m_Notices,
              (std::vector<UserNotice>{UserNotice::LobbyCheckNewMail, UserNotice::LobbyCheckNewMail}));
    EXPECT_EQ(Data().GetPurchaseHistory().Count(5), 1);
    EXPECT_EQ(Data().GetLastMailData()->MAIL_ID, 9);

    // An optional tells "not called" from "called with false". The failed purchase is not
    // reported, so the list still holds just 5.
    std::optional<bool> flag;
    m_Network->ReqPurchase(99, [&](bool isError) { flag = isError; });
    AnswerLast(R"({"ERROR": {"CODE": 2002, "INDEX": 0}})");
    EXPECT_EQ(flag, true) << "the error-flag form hears of the failure";
    EXPECT_EQ(m_Environment->m_Purchases, std::vector<int>{5});
    // The flag is still true from the failure, so reading false proves that this callback ran as
    // well.
    m_Network->ReqPurchase(99, [&](bool isError) { flag = isError; });
    AnswerLast(R"({"ITEM": {}})");
    EXPECT_EQ(flag, false);
}
