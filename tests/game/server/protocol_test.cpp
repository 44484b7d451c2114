// The envelope, the call routine and the answer merge.
#include "tests/game/server/protocol_fixture.h"

// A request goes out even with no status and no player: UUID is empty, LOCAL_DT is "0",
// SERVER_VERSION is null and DT is left out.
TEST_F(ProtocolTest, EnvelopeBeforeStatusAndSignIn) {
    m_Network->ReqStartStory(5, nullptr);
    ASSERT_EQ(m_Functions.m_Calls.size(), 1u);
    EXPECT_EQ(m_Functions.m_Calls[0].m_Name, "story");
    EXPECT_EQ(m_Functions.m_Calls[0].m_Argument,
              R"({"UUID":"","LOCAL_DT":"0","API_TYPE":12,"SERVER_VERSION":null,"INDEX":5})");
}

TEST_F(ProtocolTest, EnvelopeAfterSignInInOrderAndCompact) {
    SetStatus();
    SignIn(R"({"DT": 1234567890123})");
    m_Environment->m_OffsetMinutes = 540;
    m_Network->ReqStartStory(5, nullptr);
    // LOCAL_DT is the server clock plus the offset: 1,000,000 + 540 * 60,000 = 33,400,000. DT is
    // copied from the record as a string, and the operation's own member comes last.
    EXPECT_EQ(
        m_Functions.m_Calls[0].m_Argument,
        R"({"UUID":"u1","LOCAL_DT":"33400000","API_TYPE":12,"SERVER_VERSION":3,"DT":"1234567890123","INDEX":5})");
}

// An existing name keeps its position and gets the new value, while a new name goes to the end.
// The order matters because the envelope is compared as text.
TEST_F(ProtocolTest, AddChildNodeReplacesInPlace) {
    auto node = m_Network->GetDefaultNode(1);
    NetworkManager::AddChildNode(node, "UUID", "other");
    NetworkManager::AddChildNode(node, "X", 1);
    EXPECT_EQ(engine::json::dump(node),
              R"({"UUID":"other","LOCAL_DT":"0","API_TYPE":1,"SERVER_VERSION":null,"X":1})");
}

TEST_F(ProtocolTest, CallShowsProgressAndAnswersOnALaterFrame) {
    SetStatus();
    SignIn(R"({"DT": 1})");
    bool done = false;
    m_Network->ReqUseHint([&] { done = true; });
    EXPECT_EQ(m_Environment->m_ProgressShown, 1);
    EXPECT_EQ(m_Environment->m_ProgressHidden, 0);
    m_Game.step(3);
    EXPECT_FALSE(done) << "no time-out and no answer yet";
    // Answering does not run the callback. The routine picks the answer up on a later frame,
    // merges it and hides the overlay, so the caller's code runs within the game's own steps.
    m_Functions.answer(0, R"({"ITEM": {"201": {"ITEM_CODE": 201, "QTY": 4}}, "DT": 2})");
    EXPECT_FALSE(done) << "the completion only fills the slot";
    m_Game.step(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(m_Environment->m_ProgressHidden, 1);
    EXPECT_EQ(Data().GetItemQty(201), 4);
    EXPECT_EQ(Data().GetUserData()->DT, 2);
}

TEST_F(ProtocolTest, FailedCallsEndSilentlyWithLogLines) {
    SetStatus();
    SignIn(R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 9}}})");
    // A full copy of the record lets each row prove that nothing was merged, not even the item
    // quantity of 1 that the error 5000 answer carries.
    const UserData before = *Data().GetUserData();
    struct Case {
        const char* m_Name;
        bool m_Fault;
        const char* m_Text;
        const char* m_Log;
    };
    // The last row has an ERROR that is not an object. It still counts as an error, with code 0,
    // so its NAME is not merged either.
    const Case cases[] = {
        {"TransportFault", true, "", "Received Exception: UNAVAILABLE: connection refused"},
        {"NotJson", false, "<html>", "is not a JSON object"},
        {"NotAnObject", false, "[1,2]", "is not a JSON object"},
        {"Empty", false, "", "is not a JSON object"},
        {"HackingError", false, R"({"ERROR": {"CODE": 5000, "INDEX": 3}, "ITEM": {"200": {"QTY": 1}}})",
         "Server error 5000"},
        {"ErrorOfWrongShape", false, R"({"ERROR": "x", "NAME": "y"})", "Server error 0"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.m_Name);
        // Three rows expect the same log text, so the log is emptied first to stop an earlier row
        // from satisfying a later one.
        m_Game.log().clear();
        bool done = false;
        m_Network->ReqUseHint([&] { done = true; });
        // Calls pile up over the loop, so the one just made is the last and not index 0.
        std::size_t index = m_Functions.m_Calls.size() - 1;
        if (item.m_Fault)
            m_Functions.fail(index, {"UNAVAILABLE: connection refused", "second cause"});
        else
            m_Functions.answer(index, item.m_Text);
        m_Game.step(2);
        EXPECT_FALSE(done);
        EXPECT_EQ(*Data().GetUserData(), before);
        EXPECT_TRUE(m_Game.log().contains(item.m_Log));
        EXPECT_EQ(m_Environment->m_ProgressShown, m_Environment->m_ProgressHidden);
    }
    // None of these failures may open the quit popup, which the duplicate access test expects for
    // code 9000.
    EXPECT_TRUE(m_Environment->m_QuitPopups.empty());
}

TEST_F(ProtocolTest, EveryCauseOfAFaultIsLogged) {
    // Runs without status, sign-in or callback, so logging a fault depends on none of them.
    m_Network->ReqUseHint(nullptr);
    m_Functions.fail(0, {"first", "second"});
    m_Game.step(2);
    EXPECT_TRUE(m_Game.log().contains("Received Exception: first"));
    EXPECT_TRUE(m_Game.log().contains("Received Exception: second"));
}

TEST_F(ProtocolTest, DuplicateAccessShowsTheQuitPopupAndTouchesNothing) {
    SetStatus();
    SignIn(R"({"NAME": "Mina"})");
    bool done = false;
    m_Network->ReqInputName("Jun", [&] { done = true; });
    // The answer carries a new NAME next to the error, so a merge that ignored the error would
    // turn Mina into Jun.
    AnswerLast(R"({"ERROR": {"CODE": 9000, "INDEX": 0}, "NAME": "Jun"})");
    EXPECT_FALSE(done);
    EXPECT_EQ(m_Environment->m_QuitPopups, std::vector<int>{999999});
    EXPECT_EQ(Data().GetUserData()->NAME, "Mina");
}

TEST_F(ProtocolTest, CallThatNeverCompletesEndsAsAFailureAfterTheTimeOut) {
    SetStatus();
    SignIn("{}");
    bool done = false;
    m_Network->ReqUseHint([&] { done = true; });
    // Counted at 60 frames a second: after 29 seconds the call still waits, and after 31 it has
    // timed out. The pending call is cancelled too, and the log line names the function.
    m_Game.step(60 * 29);
    EXPECT_EQ(m_Environment->m_ProgressHidden, 0);
    m_Game.step(60 * 2);
    EXPECT_EQ(m_Environment->m_ProgressHidden, 1) << "the overlay does not stay up for ever";
    EXPECT_FALSE(done);
    EXPECT_TRUE(m_Functions.cancelled(0));
    EXPECT_TRUE(m_Game.log().contains("Received Exception: the call of story timed out"));
}

TEST_F(ProtocolTest, ManyRequestsInFlightAtOnce) {
    SetStatus();
    SignIn("{}");
    int done = 0;
    m_Network->ReqReview([&] { ++done; });
    m_Network->ReqTutorialClear([&] { ++done; });
    // The second request is answered first. Its callback alone runs, so each routine waits on its
    // own call and not on the order of sending.
    m_Functions.answer(1, R"({"TUTORIAL": 5})");
    m_Game.step(2);
    EXPECT_EQ(done, 1);
    m_Functions.answer(0, R"({"REVIEW": 6})");
    m_Game.step(2);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Data().GetUserData()->TUTORIAL, 5);
    EXPECT_EQ(Data().GetUserData()->REVIEW, 6);
}

TEST_F(ProtocolTest, ServerStatusFetchHasNoEnvelope) {
    m_Environment->m_Tick = 12.0;
    std::optional<bool> result;
    m_Network->ReqGetServerData([&](bool isError) { result = isError; });
    // Checked before the answer, so the counter restarts on sending, and the time the call takes
    // is counted on top of the server time.
    EXPECT_EQ(m_Environment->m_Tick, 0.0) << "the counter restarts with the request";
    ASSERT_EQ(m_Functions.m_Calls.size(), 1u);
    EXPECT_EQ(m_Functions.m_Calls[0].m_Name, "onGetServerData");
    EXPECT_EQ(m_Functions.m_Calls[0].m_Argument, "");
    AnswerLast(
        R"({"DT": 777, "PLATFORM": {"AOS": {"VERSION": {"1": {"VERSION_CODE": 8, "SERVER_VERSION": 4}}}}})");
    EXPECT_EQ(result, false);
    EXPECT_EQ(Data().GetServerData()->VERSION.SERVER_VERSION, 4);

    m_Network->ReqGetServerData([&](bool isError) { result = isError; });
    // Index 1 is the second fetch. Its failure is reported as true and leaves the earlier server
    // time of 777 in place.
    m_Functions.fail(1, {"down"});
    m_Game.step(2);
    EXPECT_EQ(result, true);
    EXPECT_EQ(Data().ServerDT(), 777);
}

TEST_F(ProtocolTest, SignInFetchReplacesTheRecordAndSendsThePrologueNameOnce) {
    SetStatus();
    // The name waits here until there is an account. The first fetch sends it as NAME and success
    // empties it, so the second fetch has no NAME member.
    Data().PrologueName = "Hana";
    std::optional<bool> result;
    m_Network->ReqUserGetAll(SettingData::kLOGIN_TYPE::Guest, [&](bool isError) { result = isError; });
    auto argument = LastArgument();
    EXPECT_EQ(argument["API_TYPE"], 1);
    EXPECT_EQ(argument["NAME"], "Hana");
    // No record is signed in yet, so the envelope has no DT to send.
    EXPECT_FALSE(argument.contains("DT"));
    AnswerLast(R"({"DT": 3, "NAME": "Hana", "ITEM": {"200": {"ITEM_CODE": 200, "QTY": 10}}})");
    EXPECT_EQ(result, false);
    EXPECT_EQ(Data().GetItemQty(200), 10);
    EXPECT_EQ(Data().PrologueName, "");
    EXPECT_EQ(Data().GetSettingData().LOGIN_TYPE, SettingData::kLOGIN_TYPE::Guest);

    m_Network->ReqUserGetAll(SettingData::kLOGIN_TYPE::Guest, [&](bool isError) { result = isError; });
    EXPECT_FALSE(LastArgument().contains("NAME"));
    // A refused fetch must not wipe the record: the 10 of item 200 from the first fetch are still
    // there.
    AnswerLast(R"({"ERROR": {"CODE": 1102, "INDEX": 0}})");
    EXPECT_EQ(result, true);
    EXPECT_EQ(Data().GetItemQty(200), 10);
}
