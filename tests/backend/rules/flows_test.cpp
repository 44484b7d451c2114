// Honest flows: each call's answer, merged with the client's rules, must end in the server's own record.
#include <gtest/gtest.h>

#include "backend/auth/secrets.h"
#include "tests/backend/support/store_param.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {

namespace {

// The client's copy after merging every answer equals the stored record (the root SELECT list and the
// activity time are only sent with the full record).
void expectCopyMatches(TestWorld& world, const Player& p) {
    // Both records are copied before the erase, so dropping the two members leaves the player's
    // own record intact for later checks in the same test.
    Value stored = world.storedRecord(p.m_Uid);
    Value copy = p.m_Record;
    for (Value* v : {&stored, &copy}) {
        v->erase("SELECT");
        v->erase("ACTIVE_DT");
    }
    EXPECT_EQ(copy, stored) << "client copy:\n" << copy.dump(1) << "\nserver:\n" << stored.dump(1);
}

// Builds the text of a SELECT member: one key per picked option, holding the time as a string,
// plus DT with the same time. For options {11} at t = 5 the object holds "11": "5" and "DT": "5";
// an empty list would leave DT alone.
std::string selectOf(std::initializer_list<int> picks, int64_t t) {
    Value s = Value::object();
    for (int i : picks)
        s[std::to_string(i)] = std::to_string(t);
    s["DT"] = std::to_string(t);
    return s.dump();
}

// Parses that text back, so the pick travels as a JSON object. Clears without a pick send an empty
// string instead.
Value picks(std::initializer_list<int> options, int64_t t) {
    return engine::json::parse(selectOf(options, t)).value();
}

// The numbers asserted here are the baseline of the other flows: a default account holds 100 of
// item 200 and one of item 201. Those two grants are also why at least two audit lines are
// expected.
TEST_P(HonestFlows, NewAccountStartsWithTheConfiguredGrants) {
    TestWorld world(freshDatabase());
    Player p(world);
    EXPECT_EQ(p.qty(200), 100);
    EXPECT_EQ(p.qty(201), 1);
    EXPECT_NE(p.m_Record["MISSION"]["INDEX"], 0);
    EXPECT_EQ(p.m_Record["STORY"]["SCENE_NUMBER"], 0);
    EXPECT_GE(p.m_Uid.size(), 22u);
    EXPECT_FALSE(p.m_Session.empty());
    EXPECT_GE(world.auditCount(p.m_Uid), 2);  // one line per grant
    expectCopyMatches(world, p);
}

// Follows item 200 from 100 to 103: picking option 11 only announces its reward, and the clear
// that names the same option pays the 3. The second episode covers a refused pick, a clear without
// a pick, and the claim of the episode reward.
TEST_P(HonestFlows, PrologueWithARewardedChoiceThenAPaidChoiceInTheNextEpisode) {
    TestWorld world(freshDatabase());
    Player p(world);
    ASSERT_FALSE(p.call("story", 12, {{"INDEX", 100}}).contains("ERROR"));
    Value reward = p.call("story", 4, {{"INDEX", 11}});
    ASSERT_EQ(reward["STORY"]["SELECT_REWARD"].size(), 1u);
    EXPECT_EQ(p.qty(200), 100) << "choice rewards wait for the clear";
    Value cleared = p.call("story", 11, {{"INDEX", 100}, {"SELECT", picks({11}, world.now())}});
    // QTY in an answer is the new total, not the amount gained: 100 held plus 3 gives 103. The
    // client can therefore overwrite its count, and merging the same answer twice does no harm.
    EXPECT_EQ(cleared["OBTAIN_ITEM"]["200"]["QTY"], 103);
    EXPECT_EQ(p.qty(200), 103);
    EXPECT_EQ(p.m_Record["STORY"]["SCENE_NUMBER"], 1);
    EXPECT_EQ(p.m_Record["STORY"]["CLEAR"]["100"]["SELECT"].begin().key(), "11");

    ASSERT_FALSE(p.call("story", 12, {{"INDEX", 101}}).contains("ERROR"));
    // Option 22 is priced with a story object the player does not hold.
    EXPECT_EQ(p.call("story", 11, {{"INDEX", 101}, {"SELECT", picks({22}, world.now())}})["ERROR"]["CODE"],
              6000);
    // The refused pick must leave the episode started, because this clear follows without another
    // start call.
    Value clear2 = p.call("story", 11, {{"INDEX", 101}, {"SELECT", ""}});
    EXPECT_FALSE(clear2.contains("ERROR"));
    EXPECT_EQ(p.m_Record["STORY"]["REWARD_SCENE_NUMBER"], 1);
    // The claim with an ad yields 4 of item 211, where the same episode's reward granted without
    // one is 2 (see EndingStartsANewRound). Claiming also resets REWARD_SCENE_NUMBER, so the
    // reward cannot be granted again at a later clear.
    p.call("story", 10, {{"AD", 1}});
    EXPECT_EQ(p.qty(211), 4);
    EXPECT_EQ(p.m_Record["STORY"]["REWARD_SCENE_NUMBER"], 0);
    expectCopyMatches(world, p);
}

// Option 12 costs 20, so 100 drops to 80 at the purchase, while the favor arrives with the clear.
// The order is start, buy, choose, clear.
TEST_P(HonestFlows, BoughtChoiceGivesFavorAtTheClear) {
    TestWorld world(freshDatabase());
    Player p(world);
    p.call("story", 12, {{"INDEX", 100}});
    Value bought = p.call("story", 3, {{"INDEX", 12}});
    EXPECT_TRUE(bought["STORY"]["PURCHASE_SELECT"].contains("12"));
    EXPECT_EQ(p.qty(200), 80);
    // Buying the same option again is answered like a success, with the one recorded purchase, and
    // takes no second payment; an error here would fail the size check.
    EXPECT_EQ(p.call("story", 3, {{"INDEX", 12}})["STORY"]["PURCHASE_SELECT"].size(), 1u);
    EXPECT_EQ(p.qty(200), 80) << "a choice is bought once";
    p.call("story", 4, {{"INDEX", 12}});
    p.call("story", 11, {{"INDEX", 100}, {"SELECT", picks({12}, world.now())}});
    EXPECT_EQ(p.m_Record["STORY"]["FAVOR"]["2"]["QTY"], 5);
    expectCopyMatches(world, p);
}

// Names are judged by character as well as by length: a space, a markup bracket, a four-byte UTF-8
// sequence and a lone lead byte are refused, and so are the empty name and one of 13 letters. Two
// three-byte UTF-8 characters pass.
TEST_P(HonestFlows, NameInput) {
    struct Case {
        const char* m_Name;
        bool m_Accepted;
    };
    for (const Case& c : {Case{"Mina", true}, Case{"\xEB\xAF\xB8\xEB\x82\x98", true}, Case{"a b", false},
                          Case{"", false}, Case{"abcdefghijklm", false}, Case{"x<script>", false},
                          Case{"\xF0\x9F\x98\x80", false}, Case{"\xC3", false}}) {
        // A new world for each case is needed because an accepted name cannot be replaced, so it
        // would decide the answer of the next case.
        TestWorld world(freshDatabase());
        Player p(world);
        Value answer = p.call("story", 6, {{"NAME", c.m_Name}});
        EXPECT_EQ(!answer.contains("ERROR"), c.m_Accepted) << c.m_Name;
        if (c.m_Accepted) {
            EXPECT_EQ(p.m_Record["NAME"], c.m_Name);
            // The second request gets no error; its answer repeats the name already stored, which
            // lets the client correct itself.
            EXPECT_EQ(p.call("story", 6, {{"NAME", "Other"}})["NAME"], c.m_Name) << "no renaming";
        }
    }
}

// Walks through a gift's conditions in order: the first 3001 raises character 2 by 10, the second
// is a duplicate although one is still held, and 3002 has to wait until character 3's room is
// open. Only then does its 25 favor count.
TEST_P(HonestFlows, GiftsRaiseFavorOnceAndUnlockTheGiftStory) {
    TestWorld world(
        freshDatabase(),
        {{"newAccountGrants", {{{"ITEM_CODE", 3001}, {"QTY", 2}}, {{"ITEM_CODE", 3002}, {"QTY", 1}}}}});
    Player p(world);
    p.call("story", 2, {{"ITEM_CODE", 3001}, {"CHARACTER_INDEX", 2}});
    EXPECT_EQ(p.m_Record["STORY"]["FAVOR"]["2"]["QTY"], 10);
    EXPECT_EQ(p.qty(3001), 1);
    EXPECT_EQ(p.call("story", 2, {{"ITEM_CODE", 3001}, {"CHARACTER_INDEX", 2}})["ERROR"]["CODE"], 2006);
    // Character 3's room opens after the prologue.
    EXPECT_EQ(p.call("story", 2, {{"ITEM_CODE", 3002}, {"CHARACTER_INDEX", 3}})["ERROR"]["CODE"], 2003);
    // Clearing episode 100 is what opens the room, so the same gift call that was just refused
    // with 2003 now succeeds. The refusal must not have used up the single 3002.
    p.call("story", 12, {{"INDEX", 100}});
    p.call("story", 11, {{"INDEX", 100}, {"SELECT", ""}});
    p.call("story", 2, {{"ITEM_CODE", 3002}, {"CHARACTER_INDEX", 3}});
    EXPECT_EQ(p.m_Record["STORY"]["FAVOR"]["3"]["QTY"], 25);
    // Story 300 is cleared without a start call before it, unlike the episodes. SCENE_NUMBER stays
    // at the 1 that episode 100 set.
    EXPECT_FALSE(p.call("story", 11, {{"INDEX", 300}, {"SELECT", ""}}).contains("ERROR"));
    EXPECT_EQ(p.m_Record["STORY"]["SCENE_NUMBER"], 1) << "a gift story does not move the story line";
    expectCopyMatches(world, p);
}

// The client names the row it wants, and the server checks it against the number of days already
// claimed. Row 1 adds 10 to the 100 held; row 2 becomes claimable one day later.
TEST_P(HonestFlows, AttendanceOncePerLocalDay) {
    TestWorld world(freshDatabase());
    Player p(world);
    EXPECT_EQ(p.call("user", 12, {{"INDEX", 2}, {"AD", 0}})["ERROR"]["CODE"], 2003)
        << "the first day is row 1";
    Value first = p.call("user", 12, {{"INDEX", 1}, {"AD", 0}});
    EXPECT_EQ(first["OBTAIN_ITEM"]["200"]["QTY"], 110);
    // A claim on the same day is not an error, it just carries no OBTAIN_ITEM. Row 2 is the right
    // next row here, so the day alone withholds the reward.
    Value again = p.call("user", 12, {{"INDEX", 2}, {"AD", 1}});
    EXPECT_FALSE(again.contains("OBTAIN_ITEM")) << "not due on the same day";
    world.advance(24LL * 3600 * 1000);
    // AD is sent as a JSON boolean here and as a number in the calls above; both forms have to be
    // understood.
    p.call("user", 12, {{"INDEX", 2}, {"AD", true}});
    EXPECT_EQ(p.qty(211), 2) << "the ad doubles the reward";
    EXPECT_EQ(p.m_Record["ATTENDANCE"]["COUNT"], 2);
    // On the third day COUNT is 2, so asking for row 1 again is refused even though a new day has
    // begun.
    world.advance(24LL * 3600 * 1000);
    EXPECT_EQ(p.call("user", 12, {{"INDEX", 1}, {"AD", 0}})["ERROR"]["CODE"], 2003);
    expectCopyMatches(world, p);
}

// Traces one mission's timer and the balance of item 200. The end starts at now + 600,000 ms,
// loses 300,000 for a payment of 5 and 120,000 for an ad, which leaves 180,000. The balance goes
// from 100 to 95, to 102 after the reward of 7, and to 92 after a paid change costing 10.
TEST_P(HonestFlows, MissionStartShortenFinishChange) {
    TestWorld world(freshDatabase());
    Player p(world);
    p.call("mission", 1, {{"INDEX", 0}});
    int64_t end = p.m_Record["MISSION"]["EDDT"];
    EXPECT_EQ(end, world.now() + 600'000);
    p.call("mission", 1, {{"INDEX", 0}});
    EXPECT_EQ(p.m_Record["MISSION"]["EDDT"], end) << "a second start keeps the timer";
    // Finishing before EDDT is refused, and the refusal must leave the timer running for the
    // shortening calls below.
    EXPECT_EQ(p.call("mission", 4)["ERROR"]["CODE"], 2003);
    p.call("mission", 3, {{"AD", false}});
    EXPECT_EQ(p.m_Record["MISSION"]["EDDT"], end - 300'000);
    EXPECT_EQ(p.qty(200), 95);
    EXPECT_EQ(p.call("mission", 3, {{"AD", true}})["MISSION"]["EDDT"], end - 420'000);
    EXPECT_EQ(p.call("mission", 3, {{"AD", true}})["ERROR"]["CODE"], 7000) << "ad cool-down";
    // 180,000 ms remain after both cuts, so 200,000 carries the clock past the end.
    world.advance(200'000);
    // Read into an int before the finish, because merging the answer overwrites INDEX in the
    // player's record. The next mission must differ from the finished one.
    int before = p.m_Record["MISSION"]["INDEX"];
    Value done = p.call("mission", 4);
    EXPECT_EQ(done["OBTAIN_ITEM"]["200"]["QTY"], 102);
    EXPECT_NE(p.m_Record["MISSION"]["INDEX"], before);
    EXPECT_EQ(p.m_Record["MISSION"]["COUNT"], 1);
    p.call("mission", 2, {{"AD", false}});
    EXPECT_EQ(p.qty(200), 92);
    expectCopyMatches(world, p);
}

// Shop goods arrive by mail, so the purchase lowers item 200 from 100 to 50 at once while the 5 of
// item 211 count from the collection on. Deletion is refused until the goods are collected, which
// keeps a paid mail from being lost.
TEST_P(HonestFlows, PurchaseByMailThenOpenCollectDelete) {
    TestWorld world(freshDatabase());
    Player p(world);
    Value bought = p.call("shop", 1, {{"INDEX", 1}});
    ASSERT_TRUE(bought.contains("MAIL"));
    // The server creates the mail id, so it has to be read from the purchase answer; the later
    // calls address the mail by it.
    std::string id = bought["MAIL"].items().begin().key();
    EXPECT_EQ(p.qty(200), 50);
    EXPECT_EQ(p.call("mail", 3, {{"MAIL_ID", id}})["ERROR"]["CODE"], 2003) << "goods not collected yet";
    p.call("mail", 1, {{"MAIL_ID", id}});
    EXPECT_NE(p.m_Record["MAIL"][id]["OPEN_DT"], 0);
    Value got = p.call("mail", 2, {{"MAIL_ID", id}});
    EXPECT_EQ(got["OBTAIN_ITEM"]["211"]["QTY"], 5);
    EXPECT_FALSE(p.call("mail", 2, {{"MAIL_ID", id}}).contains("OBTAIN_ITEM")) << "collected once";
    p.call("mail", 3, {{"MAIL_ID", id}});
    EXPECT_FALSE(p.m_Record["MAIL"].contains(id));
    expectCopyMatches(world, p);
}

// Two limits answer with the same code 7000: the wait between two ads and the day's three. The
// test separates them by moving the clock. Each ad adds 5, so the three together give 15.
TEST_P(HonestFlows, TheDailyAdLimitRefusesOneMoreAndChangesNothing) {
    TestWorld world(freshDatabase());
    Player p(world);
    const int gems = p.qty(200);
    Value first = p.call("shop", 3);
    EXPECT_EQ(first["AD"]["SHOP_AD_COUNT"], 1);
    EXPECT_EQ(p.qty(200), gems + 5) << "granted once";
    EXPECT_EQ(p.call("shop", 3)["ERROR"]["CODE"], 7000) << "the wait between ads";
    for (int watched = 2; watched <= 3; ++watched) {
        world.advance(60'000);
        EXPECT_EQ(p.call("shop", 3)["AD"]["SHOP_AD_COUNT"], watched);
    }
    // With another 60 seconds gone the wait no longer applies, so the refusal below can only come
    // from the daily limit.
    world.advance(60'000);
    const Value before = world.storedRecord(p.m_Uid);
    EXPECT_EQ(p.call("shop", 3)["ERROR"]["CODE"], 7000) << "the day's three are watched";
    EXPECT_EQ(world.storedRecord(p.m_Uid), before);
    EXPECT_EQ(p.qty(200), gems + 15);
    expectCopyMatches(world, p);
}

// Row 3 depends on row 2, which can be bought once. The content of the box in the mail is settled
// when the mail is collected, using the player's pick sent as SELECTED_ITEM under the mail id.
TEST_P(HonestFlows, PickBoxAndRandomBoxAreResolvedAtCollection) {
    TestWorld world(freshDatabase());
    Player p(world);
    EXPECT_EQ(p.call("shop", 1, {{"INDEX", 3}})["ERROR"]["CODE"], 2004) << "needs row 2 first";
    p.call("shop", 1, {{"INDEX", 2}});
    EXPECT_EQ(p.call("shop", 1, {{"INDEX", 2}})["ERROR"]["CODE"], 2004) << "row 2 sells once";
    Value bought = p.call("shop", 1, {{"INDEX", 3}});
    std::string id = bought["MAIL"].items().begin().key();
    EXPECT_EQ(
        p.call("mail", 2,
               {{"MAIL_ID", id},
                {"SELECTED_ITEM", {{id, {{"0", {{"ITEM_CODE", 201}, {"QTY", 99}}}}}}}})["ERROR"]["CODE"],
        6000);
    // The same mail is collected after a refused pick of 99, so that refusal must have left it
    // uncollected. The valid pick adds 3 to the one of item 201 held since the start, which makes
    // 4.
    Value got = p.call(
        "mail", 2, {{"MAIL_ID", id}, {"SELECTED_ITEM", {{id, {{"0", {{"ITEM_CODE", 201}, {"QTY", 3}}}}}}}});
    EXPECT_EQ(got["OBTAIN_ITEM"]["211"]["QTY"], 2);
    EXPECT_EQ(p.qty(201), 4);
    EXPECT_FALSE(p.m_Record["ITEM"].contains("6001")) << "the box itself is never an item";
    expectCopyMatches(world, p);
}

// The envelope is built once and sent twice byte for byte, as a client does after losing an
// answer. Equal results alone would not prove a single charge, so the stored balance is checked
// too: 100 less one price of 50.
TEST_P(HonestFlows, RetriedCallIsAnsweredFromTheFirstAnswer) {
    TestWorld world(freshDatabase());
    Player p(world);
    Value env = p.envelope(1, {{"INDEX", 1}});
    // The envelope is dumped to text, and that text is dumped again as a JSON string, so the
    // request data is JSON inside a JSON string.
    std::string data = Value(env.dump()).dump();
    CallResponse first = p.raw("shop", data, p.m_Session);
    CallResponse retry = p.raw("shop", data, p.m_Session);
    EXPECT_EQ(first.m_Result, retry.m_Result);
    EXPECT_EQ(world.storedRecord(p.m_Uid)["ITEM"]["200"]["QTY"], 50) << "charged once";
}

// The offerwall's amount is the client's word: a retried claim is answered from the first answer and grants
// once; the per-claim and per-day caps refuse the rest and change nothing.
TEST_P(HonestFlows, OfferwallClaimGrantsOnceWithinTheCaps) {
    TestWorld world(freshDatabase());
    Player p(world);
    const int gems = p.qty(200);
    Value env = p.envelope(4, {{"NAME", "wall"}, {"REWARD", 40}});
    std::string data = Value(env.dump()).dump();
    CallResponse first = p.raw("shop", data, p.m_Session);
    CallResponse retry = p.raw("shop", data, p.m_Session);
    EXPECT_EQ(first.m_Result, retry.m_Result);
    EXPECT_EQ(world.storedRecord(p.m_Uid)["ITEM"]["200"]["QTY"], gems + 40) << "granted once";

    // Taken after the first grant, so the comparison below shows that neither of the two refused
    // claims left a trace in the record.
    const Value before = world.storedRecord(p.m_Uid);
    EXPECT_EQ(p.call("shop", 4, {{"NAME", "wall"}, {"REWARD", 101}})["ERROR"]["CODE"], 7000) << "per claim";
    EXPECT_EQ(p.call("shop", 4, {{"NAME", "other"}, {"REWARD", 10}})["ERROR"]["CODE"], 1001)
        << "another wall";
    EXPECT_EQ(world.storedRecord(p.m_Uid), before);
    // These four claims carry identical members but count as separate requests, unlike the resent
    // envelope above. They bring the day's total to 40 + 4 * 100 = 440.
    for (int claim = 0; claim < 4; ++claim)
        p.call("shop", 4, {{"NAME", "wall"}, {"REWARD", 100}});
    EXPECT_EQ(p.qty(200), gems + 440);
    // 61 is well below the accepted claim of 100, so the per-claim cap cannot be the reason; it is
    // the day's total that would reach 501.
    EXPECT_EQ(p.call("shop", 4, {{"NAME", "wall"}, {"REWARD", 61}})["ERROR"]["CODE"], 7000) << "per day";
    EXPECT_EQ(p.qty(200), gems + 440);
    expectCopyMatches(world, p);
}

// Moves an account to a new sign-in by code. The old player first spends 50 and receives a mail,
// so the restored data can be told apart from that of a new account. The refusals come in order:
// old account still active, not a code, code already used.
TEST_P(HonestFlows, RestoreWithAOneTimeCode) {
    TestWorld world(freshDatabase());
    Player old(world);
    old.call("shop", 1, {{"INDEX", 1}});
    Value oldRecord = world.storedRecord(old.m_Uid);
    // The record is stored under the SHA-256 of the code while the client sends the plain code. It
    // names the account to restore and ends in one hour, so the 11 minutes that pass below do not
    // expire it.
    world.store().transact([&](UserTransaction& tx) {
        tx.insertRestoreCode(sha256Hex("CODE123"), {old.m_Uid, world.now() + 3600'000, false});
        return TxResult::Commit;
    });
    Player fresh(world);
    EXPECT_EQ(fresh.call("onRestoreAccountData", 1, {{"TARGET_UUID", "CODE123"}})["RESULT"], 102)
        << "still active";
    // The wait makes the old account inactive. The earlier attempt answered with 102 must not have
    // consumed the code, since the same code succeeds below.
    world.advance(11 * 60 * 1000);
    EXPECT_EQ(fresh.call("onRestoreAccountData", 1, {{"TARGET_UUID", old.m_Uid}})["RESULT"], 101)
        << "a bare user id is not a code";
    EXPECT_EQ(fresh.call("onRestoreAccountData", 1, {{"TARGET_UUID", "CODE123"}})["RESULT"], 1);
    // Signing in again loads the restored record; until then the client copy still describes the
    // new account. The old device's token stops verifying, so the account has a single holder.
    fresh.signIn();
    EXPECT_EQ(fresh.qty(200), 50);
    EXPECT_EQ(fresh.m_Record["MAIL"], oldRecord["MAIL"]);
    EXPECT_FALSE(world.auth().verify(old.m_IdToken, world.now()));
    EXPECT_EQ(fresh.call("onRestoreAccountData", 1, {{"TARGET_UUID", "CODE123"}})["RESULT"], 101)
        << "used up";
}

// Deletion is reached through the function storyCheat with API 0. Afterwards the token no longer
// verifies, the stored record is an empty object, and a further call with the same sign-in faults
// with 401.
TEST_P(HonestFlows, AccountDeletion) {
    TestWorld world(freshDatabase());
    Player p(world);
    EXPECT_EQ(p.call("storyCheat", 0)["RESULT"], 1);
    EXPECT_FALSE(world.auth().verify(p.m_IdToken, world.now()));
    EXPECT_EQ(world.storedRecord(p.m_Uid), Value::object());
    EXPECT_EQ(p.call("storyCheat", 5)["FAULT"], 401);
}

// Plays the episodes in story order up to 150, whose clear ends the round: ROUND goes to 1,
// SCENE_NUMBER returns to 0 and the name moves to PREV_NAME. The name is set first so that this
// move can be seen.
TEST_P(HonestFlows, EndingStartsANewRound) {
    TestWorld world(freshDatabase());
    Player p(world);
    p.call("story", 6, {{"NAME", "Mina"}});
    for (int dir : {100, 101, 102, 150}) {
        ASSERT_FALSE(p.call("story", 12, {{"INDEX", dir}}).contains("ERROR")) << dir;
        ASSERT_FALSE(p.call("story", 11, {{"INDEX", dir}, {"SELECT", ""}}).contains("ERROR")) << dir;
    }
    EXPECT_EQ(p.m_Record["STORY"]["ROUND"], 1);
    EXPECT_EQ(p.m_Record["STORY"]["SCENE_NUMBER"], 0);
    EXPECT_EQ(p.m_Record["NAME"], "");
    EXPECT_EQ(p.m_Record["PREV_NAME"], "Mina");
    EXPECT_EQ(p.qty(211), 2) << "the unclaimed reward of episode 101 was granted at the next main clear";
    expectCopyMatches(world, p);
}

// A memory bought at its start: the price charged once, the purchase recorded; a player one short is refused
// and keeps everything.
TEST_P(HonestFlows, MemoryBoughtWithExactlyEnoughAndRefusedOneShort) {
    struct Case {
        int held;
        bool bought;
    } cases[] = {{40, true}, {39, false}};
    for (const Case& c : cases) {
        // The configured list replaces the default grants, so the player holds exactly c.held of
        // item 200. With a price of 40, 40 leaves 0 and 39 is one short.
        TestWorld world(freshDatabase(), {{"newAccountGrants", {{{"ITEM_CODE", 200}, {"QTY", c.held}}}}});
        Player p(world);
        const std::string before = world.snapshot(p.m_Uid);
        Value answer = p.call("story", 12, {{"INDEX", 400}});
        if (!c.bought) {
            EXPECT_EQ(answer["ERROR"]["CODE"], 2002) << c.held;
            EXPECT_EQ(world.snapshot(p.m_Uid), before) << "a refused purchase changes nothing";
            continue;
        }
        ASSERT_FALSE(answer.contains("ERROR")) << answer.dump();
        EXPECT_EQ(p.qty(200), 0);
        EXPECT_TRUE(p.m_Record["STORY"]["PURCHASE_STORY"].contains("400"));
        // The balance is 0 by now, so a second charge would be refused; a start without an error
        // shows that the recorded purchase is honoured.
        ASSERT_FALSE(p.call("story", 12, {{"INDEX", 400}}).contains("ERROR"))
            << "a bought memory plays again";
        EXPECT_EQ(p.qty(200), 0) << "and is not charged again";
        expectCopyMatches(world, p);
    }
}

// Replays (an episode and an ending cleared before, the ending twice) are starts without a clear: progress,
// favor, items and the round stay as they were.
TEST_P(HonestFlows, ReplaysLeaveProgressFavorAndItemsUntouched) {
    TestWorld world(freshDatabase());
    Player p(world);
    p.call("story", 6, {{"NAME", "Mina"}});
    for (int dir : {100, 101, 102, 150}) {
        ASSERT_FALSE(p.call("story", 12, {{"INDEX", dir}}).contains("ERROR")) << dir;
        ASSERT_FALSE(p.call("story", 11, {{"INDEX", dir}, {"SELECT", ""}}).contains("ERROR")) << dir;
    }
    // Gathers the members a replay could disturb from the client copy as it is at the moment of
    // the call. The result is a separate Value, so the one kept in before does not change with
    // later answers.
    auto progress = [&] {
        Value story = p.m_Record["STORY"];
        return Value{{"SCENE_NUMBER", story["SCENE_NUMBER"]},
                     {"ROUND", story["ROUND"]},
                     {"FAVOR", story["FAVOR"]},
                     {"CLEAR", story["CLEAR"]},
                     {"ITEM", p.m_Record["ITEM"]}};
    };
    const Value before = progress();
    // The ending has already reset SCENE_NUMBER to 0, so these starts lie off the current story
    // position. Starting 150 twice checks that repeating the ending does not add another round.
    for (int dir : {101, 150, 150}) {
        ASSERT_FALSE(p.call("story", 12, {{"INDEX", dir}}).contains("ERROR")) << dir;
        EXPECT_EQ(progress(), before) << "after the replay start of " << dir;
    }
    EXPECT_EQ(world.storedRecord(p.m_Uid)["STORY"]["SCENE_NUMBER"], before["SCENE_NUMBER"]);
    expectCopyMatches(world, p);
}

}  // namespace
// The deployment's starting mails, the clean-up at the boundary millisecond, and collect-all around an
// expired mail and an unknown item.
TEST_P(HonestFlows, StartingMailsExpireByTheServerClockAndCollectAllSkipsTheExpired) {
    Value texts =
        Value::array({{{"LANGUAGE", "English"}, {"TITLE", "t"}, {"MESSAGE", "m"}, {"OPEN_URL", ""}}});
    // Three mails cover the cases: one ending after 1,000 ms, one without an end that mixes an
    // unknown item with a known one, and one that is still live when everything is collected.
    Value mails = Value::array(
        {{{"EXPIRES_IN_MS", 1000}, {"LOCALIZATION", texts}, {"REWARD", {{{"ITEM_CODE", 200}, {"QTY", 7}}}}},
         {{"LOCALIZATION", texts},
          {"REWARD", {{{"ITEM_CODE", 99999}, {"QTY", 1}}, {{"ITEM_CODE", 201}, {"QTY", 2}}}}},
         {{"EXPIRES_IN_MS", 5000}, {"LOCALIZATION", texts}, {"REWARD", {{{"ITEM_CODE", 211}, {"QTY", 1}}}}}});
    TestWorld world(freshDatabase(), {{"newAccountMails", mails}});
    Player p(world);
    ASSERT_EQ(p.m_Record["MAIL"].size(), 3u);
    std::vector<std::string> ids;
    for (const auto& [id, mail] : p.m_Record["MAIL"].items())
        ids.push_back(id);
    // These two checks also confirm that ids follows the order of the configured list, which the
    // later uses of ids[0] and ids[1] rely on. An EDDT of 0 means the mail has no end.
    EXPECT_EQ(p.m_Record["MAIL"][ids[0]]["EDDT"], world.now() + 1000);
    EXPECT_EQ(p.m_Record["MAIL"][ids[1]]["EDDT"], 0);
    const int64_t gems = p.qty(200), hints = p.qty(201), tickets = p.qty(211);

    world.advance(1000);
    // The client asks for mails to be dropped by sending null for their ids, but the server's
    // clock decides. At this point now equals the first mail's EDDT, and that still counts as
    // live.
    p.call("onUpdateUserData", 0, {{"MAIL", {{ids[0], nullptr}, {ids[1], nullptr}}}});
    EXPECT_TRUE(p.m_Record["MAIL"].contains(ids[0])) << "live until the end's own millisecond";
    EXPECT_TRUE(p.m_Record["MAIL"].contains(ids[1])) << "a mail without an end is never dropped";

    world.advance(1);
    // Without a MAIL_ID the call collects every mail it can. An unknown item is skipped without
    // blocking the rest of its mail, so the 2 of item 201 beside 99999 are still granted.
    Value all = p.call("mail", 2);
    EXPECT_EQ(p.qty(200), gems) << "the expired mail is not collected";
    EXPECT_EQ(p.qty(201), hints + 2);
    EXPECT_EQ(p.qty(211), tickets + 1);
    EXPECT_FALSE(p.m_Record["ITEM"].contains("99999")) << "an unknown item is never granted";
    EXPECT_FALSE(all["OBTAIN_ITEM"].contains("200"));
    EXPECT_EQ(p.m_Record["MAIL"][ids[0]]["OBTAIN_DT"], 0);

    // The same request that had no effect at the boundary removes the mail now, one millisecond
    // later.
    p.call("onUpdateUserData", 0, {{"MAIL", {{ids[0], nullptr}}}});
    EXPECT_FALSE(p.m_Record["MAIL"].contains(ids[0])) << "past its end: dropped";
    EXPECT_FALSE(p.call("mail", 2).contains("OBTAIN_ITEM")) << "collect all again grants nothing";
    expectCopyMatches(world, p);
}

// The stamp is the server time of the first clear. Sixty seconds pass before the second call, so a
// rewritten stamp would show up as first + 60,000.
TEST_P(HonestFlows, TutorialClearIsStampedOnceAndAskedAgainAnswersTheSameTime) {
    TestWorld world(freshDatabase());
    Player p(world);
    EXPECT_EQ(p.m_Record["TUTORIAL"], 0) << "a new account has not seen the tour";
    const int64_t first = world.now();
    Value cleared = p.call("user", 8);
    ASSERT_FALSE(cleared.contains("ERROR"));
    EXPECT_EQ(cleared["TUTORIAL"], first);
    world.advance(60'000);
    Value again = p.call("user", 8);
    EXPECT_EQ(again["TUTORIAL"], first) << "a second clear (a retried request) keeps the first time";
    EXPECT_EQ(world.storedRecord(p.m_Uid)["TUTORIAL"], first);
    expectCopyMatches(world, p);
}

}  // namespace backend::testing
