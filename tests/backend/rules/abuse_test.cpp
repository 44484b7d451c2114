// Hostile and malformed calls: each is refused and leaves the database exactly as it was.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/backend/support/store_param.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {

namespace {

// Checks that malformed, dishonest or repeated calls are answered in a defined way and leave the
// player's data alone. cases() lists such calls with the honest calls that come before them and
// the expected answer; the first test runs each in a world of its own and compares the account
// before and after. The second test sends generated junk and asks only for well-formed answers and
// a usable account. The calls carry an envelope as JSON text inside a JSON string, which this
// helper produces by dumping twice: {"A":1} becomes "{\"A\":1}".
std::string wrap(const Value& envelope) {
    return Value(envelope.dump()).dump();
}

// One row of the table. m_ExpectCode counts only when m_ExpectHttp is 200; for other statuses the
// test asks for a non-empty m_ErrorStatus instead.
struct AbuseCase {
    const char* m_Name;
    std::function<void(TestWorld&, Player&)> m_Prepare;  // honest calls before the attack (may be empty)
    std::function<CallResponse(TestWorld&, Player&)> m_Attack;
    int m_ExpectHttp;  // 200 for a game error answer
    int m_ExpectCode;  // game error code (0 = a success answer that changes nothing)
};

// Sends a properly wrapped envelope with the player's current session, so a refusal is due to the
// members or the state of the account and not to the transport.
CallResponse send(Player& p, const std::string& fn, int api, const Value& members) {
    return p.raw(fn, wrap(p.envelope(api, members)), p.m_Session);
}

// The rows do not depend on each other or on their order, because each gets a fresh database and
// player.
std::vector<AbuseCase> cases() {
    return {
        {"forged UUID", nullptr,
         [](TestWorld&, Player& p) {
             Value env = p.envelope(1, {{"INDEX", 1}});
             // Everything else belongs to the real player; only the UUID differs. The refusal is
             // an HTTP 403 and not a game error.
             env["UUID"] = "someoneElse0000000000";
             return p.raw("shop", wrap(env), p.m_Session);
         },
         403, 0},
        {"older session",
         [](TestWorld&, Player& p) {
             // Has to be saved before signIn(), which replaces m_Session with the newer one.
             p.m_Stash = p.m_Session;
             p.signIn();  // another device signs in
         },
         [](TestWorld&, Player& p) {
             return p.raw("shop", wrap(p.envelope(1, {{"INDEX", 1}})), p.m_Stash);
         },
         200, 9000},
        {"no session", nullptr,
         [](TestWorld&, Player& p) {
             return p.raw("shop", wrap(p.envelope(1, {{"INDEX", 1}})), "");
         },
         200, 9000},
        {"clear without a start", nullptr,
         [](TestWorld&, Player& p) {
             // Story API 12 starts an episode and API 11 clears it. Here the start is left out,
             // which gives 5000.
             return send(p, "story", 11, {{"INDEX", 100}, {"SELECT", ""}});
         },
         200, 5000},
        {"replayed clear after the retry window",
         [](TestWorld& w, Player& p) {
             p.call("story", 12, {{"INDEX", 100}});
             p.call("story", 11, {{"INDEX", 100}, {"SELECT", ""}});
             // 16 * 60 * 1000 = 960,000 ms, or 16 minutes. The repeated clear is then handled as a
             // new call, yet it must still succeed without giving anything a second time.
             w.advance(16 * 60 * 1000);
         },
         [](TestWorld&, Player& p) {
             return send(p, "story", 11, {{"INDEX", 100}, {"SELECT", ""}});
         },
         200, 0},
        {"purchase without funds",
         [](TestWorld&, Player& p) {
             // Two purchases of row 1 use up the starting funds, so the third one is refused with
             // 2002.
             p.call("shop", 1, {{"INDEX", 1}});
             p.call("shop", 1, {{"INDEX", 1}});
         },
         [](TestWorld&, Player& p) {
             return send(p, "shop", 1, {{"INDEX", 1}});
         },
         200, 2002},
        {"purchase of a hidden row", nullptr,
         [](TestWorld&, Player& p) {
             return send(p, "shop", 1, {{"INDEX", 5}});
         },
         200, 2001},
        {"choice bought twice",
         [](TestWorld&, Player& p) {
             p.call("story", 12, {{"INDEX", 100}});
             // Option 12 is already owned when the attack buys it again. The expected code 0 means
             // a success answer that charges nothing.
             p.call("story", 3, {{"INDEX", 12}});
         },
         [](TestWorld&, Player& p) {
             return send(p, "story", 3, {{"INDEX", 12}});
         },
         200, 0},
        {"option of another episode",
         [](TestWorld&, Player& p) {
             p.call("story", 12, {{"INDEX", 100}});
         },
         [](TestWorld&, Player& p) {
             // Episode 100 is running, but option 21 is not one of its options, so the call is
             // refused although an episode has been started.
             return send(p, "story", 4, {{"INDEX", 21}});
         },
         200, 6000},
        {"clear with an option of another episode",
         [](TestWorld&, Player& p) {
             p.call("story", 12, {{"INDEX", 100}});
         },
         [](TestWorld&, Player& p) {
             // The same foreign option, this time slipped into the SELECT map of a clear, so the
             // check has to exist on this path as well.
             return send(p, "story", 11, {{"INDEX", 100}, {"SELECT", {{"21", "1"}, {"DT", "1"}}}});
         },
         200, 6000},
        {"two options of one choice",
         [](TestWorld&, Player& p) {
             p.call("story", 12, {{"INDEX", 100}});
             // Option 12 is bought first, so the clear goes wrong by naming 11 beside it and not
             // by naming an option that was never paid for.
             p.call("story", 3, {{"INDEX", 12}});
         },
         [](TestWorld&, Player& p) {
             return send(p, "story", 11, {{"INDEX", 100}, {"SELECT", {{"11", "1"}, {"12", "1"}}}});
         },
         200, 6000},
        {"episode not reached", nullptr,
         [](TestWorld&, Player& p) {
             return send(p, "story", 12, {{"INDEX", 102}});
         },
         200, 5000},
        {"jump forward", nullptr,
         [](TestWorld&, Player& p) {
             return send(p, "story", 9, {{"NEXT_SCENE_NUMBER", 3}});
         },
         200, 5000},
        {"negative index", nullptr,
         [](TestWorld&, Player& p) {
             // -1 is a valid integer, so it gets past the type check and is refused as a row that
             // cannot be bought, with the same 2001 as the hidden row.
             return send(p, "shop", 1, {{"INDEX", -1}});
         },
         200, 2001},
        {"huge index", nullptr,
         [](TestWorld&, Player& p) {
             // 2 to the power 40 does not fit in 32 bits and is refused as a bad argument with
             // 1001, where cutting it down could have hit some other index. The LL suffix is
             // needed because shifting a 32-bit int that far is undefined.
             return send(p, "shop", 1, {{"INDEX", 1LL << 40}});
         },
         200, 1001},
        {"fractional index", nullptr,
         [](TestWorld&, Player& p) {
             // Must be refused and not rounded to row 1 or 2.
             return send(p, "shop", 1, {{"INDEX", 1.5}});
         },
         200, 1001},
        {"index as text", nullptr,
         [](TestWorld&, Player& p) {
             return send(p, "shop", 1, {{"INDEX", "1"}});
         },
         200, 1001},
        {"offerwall over the cap", nullptr,
         [](TestWorld&, Player& p) {
             return send(p, "shop", 4, {{"NAME", "wall"}, {"REWARD", 100000}});
         },
         200, 7000},
        {"offerwall negative", nullptr,
         [](TestWorld&, Player& p) {
             // A negative reward must not get past a check that looks only at the upper cap.
             return send(p, "shop", 4, {{"NAME", "wall"}, {"REWARD", -5}});
         },
         200, 7000},
        {"unknown user API", nullptr, [](TestWorld&, Player& p) { return send(p, "user", 99, {}); }, 200,
         1002},
        {"switched-off share", nullptr, [](TestWorld&, Player& p) { return send(p, "user", 5, {}); }, 200,
         1002},
        {"cheat function other than deletion", nullptr,
         [](TestWorld&, Player& p) { return send(p, "storyCheat", 1, {}); }, 200, 1002},
        {"API type as text", nullptr,
         [](TestWorld&, Player& p) {
             // The member is meant to stand in for the numeric API type, so that the dispatcher
             // sees text where it needs a number.
             return send(p, "mission", 0, {{"API_TYPE", "1"}});
         },
         200, 1001},
        {"unknown server version", nullptr,
         [](TestWorld&, Player& p) {
             return send(p, "mission", 1, {{"SERVER_VERSION", 77}});
         },
         200, 1003},
        {"data is not text", nullptr,
         [](TestWorld&, Player& p) { return p.raw("mission", "42", p.m_Session); }, 400, 0},
        {"envelope is an array", nullptr,
         [](TestWorld&, Player& p) { return p.raw("mission", "\"[1,2]\"", p.m_Session); }, 400, 0},
        {"data nested a hundred thousand deep", nullptr,
         [](TestWorld&, Player& p) { return p.raw("mission", std::string(100000, '['), p.m_Session); }, 400,
         0},
        {"envelope member nested past the bound", nullptr,
         [](TestWorld&, Player& p) {
             std::string env = p.envelope(1, {}).dump();
             // Position 1 is just after the opening brace, so the envelope stays valid JSON with
             // 300 closed levels in its first member. Only the depth can be the reason for the
             // 400, unlike the unclosed brackets in the case above.
             env.insert(1, "\"DEEP\":" + std::string(300, '[') + std::string(300, ']') + ",");
             return p.raw("mission", Value(env).dump(), p.m_Session);
         },
         400, 0},
        {"envelope with a raw NUL and more after it", nullptr,
         [](TestWorld&, Player& p) {
             std::string env = p.envelope(1, {}).dump();
             // Built as a one-character string because a literal starting with NUL would append
             // nothing. A parser that stopped at the NUL would see a complete envelope and accept
             // it; the junk behind it has to count.
             env += std::string(1, '\0') + "junk";
             return p.raw("mission", Value(env).dump(), p.m_Session);
         },
         400, 0},
        {"mail id as an object", nullptr,
         [](TestWorld&, Player& p) {
             return send(p, "mail", 2, {{"MAIL_ID", {{"a", 1}}}});
         },
         200, 1001},
        {"mail id with letters", nullptr,
         [](TestWorld&, Player& p) {
             // The leading digits must not be taken as mail 12.
             return send(p, "mail", 3, {{"MAIL_ID", "12ab"}});
         },
         200, 1001},
        {"select as a number", nullptr,
         [](TestWorld&, Player& p) {
             return send(p, "story", 11, {{"INDEX", 100}, {"SELECT", 5}});
         },
         200, 1001},
        {"raw update of items", nullptr,
         [](TestWorld&, Player& p) {
             // The quantity is inside a well-formed ITEM tree, so the refusal with 8000 is about
             // which members a raw update may touch and not about their shape.
             return send(p, "onUpdateUserData", 0, {{"ITEM", {{"200", {{"QTY", 99999}}}}}});
         },
         200, 8000},
        {"raw update that sets a mail", nullptr,
         [](TestWorld&, Player& p) {
             return send(p, "onUpdateUserData", 0, {{"MAIL", {{"1", {{"OBTAIN_DT", 0}}}}}});
         },
         200, 8000},
        {"mission finished before its time (past the clock allowance)",
         [](TestWorld& w, Player& p) {
             p.call("mission", 1);
             // The mission takes 600,000 ms. Advancing 596,999 leaves it 3,001 ms short, one more
             // than an allowance of 3,000, so this sits right at the edge.
             w.advance(600'000 - 3'001);
         },
         [](TestWorld&, Player& p) { return send(p, "mission", 4, {}); }, 200, 2003},
        {"mission finished before it started", nullptr,
         [](TestWorld&, Player& p) { return send(p, "mission", 4, {}); }, 200, 2003},
        {"mission shortened with a second ad inside the cool-down",
         [](TestWorld& w, Player& p) {
             p.call("mission", 1);
             p.call("mission", 3, {{"AD", true}});
             // Only 56 seconds pass after the first ad, so the second one is still refused with
             // 7000.
             w.advance(56'000);
         },
         [](TestWorld&, Player& p) {
             return send(p, "mission", 3, {{"AD", true}});
         },
         200, 7000},
        {"mission shortened before it started", nullptr,
         [](TestWorld&, Player& p) {
             return send(p, "mission", 3, {{"AD", false}});
         },
         200, 2003},
        {"attendance claimed twice in one local day",
         [](TestWorld& w, Player& p) {
             p.call("user", 12, {{"INDEX", 1}, {"AD", 0}});
             // 23 hours later it is still the same local day for this player. The second claim
             // names another row and sets AD, and still gets a success answer that grants nothing.
             w.advance(23LL * 3600 * 1000);
         },
         [](TestWorld&, Player& p) {
             return send(p, "user", 12, {{"INDEX", 2}, {"AD", 1}});
         },
         200, 0},
        {"attendance of an unknown row", nullptr,
         [](TestWorld&, Player& p) {
             return send(p, "user", 12, {{"INDEX", 99}, {"AD", 0}});
         },
         200, 2003},
        {"heartbeat for another user", nullptr,
         [](TestWorld&, Player& p) {
             // This function takes its data as a plain object, so the call does not go through
             // wrap(). The foreign UUID gives 403, as in the first case.
             return p.raw("onUpdateActiveDT", Value{{"UUID", "x"}, {"PACKET", "1"}}.dump(), p.m_Session);
         },
         403, 0},
    };
}

TEST_P(Abuse, EveryHostileCallIsRefusedAndChangesNothing) {
    for (const AbuseCase& c : cases()) {
        SCOPED_TRACE(c.m_Name);
        // A new world for each case keeps the clock, the purchases and the sessions of one case
        // out of the next.
        TestWorld world(freshDatabase());
        Player p(world);
        if (c.m_Prepare)
            c.m_Prepare(world, p);
        // Taken after the preparation, so that the honest calls belong to the starting state and
        // only the attack is measured.
        const std::string before = world.snapshot(p.m_Uid);
        const int audits = world.auditCount(p.m_Uid);
        CallResponse response = c.m_Attack(world, p);
        EXPECT_EQ(response.m_HttpStatus, c.m_ExpectHttp);
        if (c.m_ExpectHttp == 200) {
            auto answer = engine::json::parse(response.m_Result);
            ASSERT_TRUE(answer);
            // With an expected code of 0 the answer only has to be readable JSON; the proof that
            // nothing happened is in the two comparisons at the end.
            if (c.m_ExpectCode != 0) {
                EXPECT_EQ((*answer)["ERROR"]["CODE"], c.m_ExpectCode) << response.m_Result;
                EXPECT_EQ(answer->size(), 1u) << "an error answer carries nothing else";
            }
        } else {
            EXPECT_NE(response.m_ErrorStatus, "");
        }
        EXPECT_EQ(world.snapshot(p.m_Uid), before);
        // The audit count is compared as well, so a refused call must not leave an audit entry
        // even if the record itself is unchanged.
        EXPECT_EQ(world.auditCount(p.m_Uid), audits);
    }
}

TEST_P(Abuse, ThousandGeneratedMalformedEnvelopesAreAllAnswered) {
    TestWorld world(freshDatabase());
    Player p(world);
    const std::string before = world.snapshot(p.m_Uid);
    std::mt19937 rng(1234);
    const std::vector<std::string> functions{"user",
                                             "story",
                                             "shop",
                                             "mail",
                                             "mission",
                                             "onUpdateUserData",
                                             "onRestoreAccountData",
                                             "onUpdateActiveDT",
                                             "nope"};
    // Wrong types and extreme values for any member: null, a double far beyond the integer range,
    // an integer near the 64-bit limit and a number in text that is too long for 64 bits.
    const std::vector<Value> junk{nullptr,
                                  true,
                                  -1,
                                  1.5,
                                  1e300,
                                  "x",
                                  Value::array(),
                                  Value::object(),
                                  (int64_t{1} << 62),
                                  "99999999999999999999999",
                                  Value{{"a", Value::array()}}};
    for (int i = 0; i < 1000; ++i) {
        // API types 0 to 13 mix real and unknown calls, and the rest of the envelope starts out
        // honest.
        Value env = p.envelope(static_cast<int>(rng() % 14), {});
        for (int k = 0; k < 3; ++k) {
            // Fourteen names, matching the modulus below; a new name needs both changed. A key
            // drawn twice is simply overwritten, so one to three members are affected.
            const char* keys[] = {"INDEX",       "SELECT",    "MAIL_ID",         "SELECTED_ITEM",
                                  "AD",          "NAME",      "API_TYPE",        "DT",
                                  "REWARD",      "ITEM_CODE", "CHARACTER_INDEX", "NEXT_SCENE_NUMBER",
                                  "TARGET_UUID", "MAIL"};
            env[keys[rng() % 14]] = junk[rng() % junk.size()];
        }
        std::string data = Value(env.dump()).dump();
        // The cut can fall anywhere from 0 to the full length, so the text may be empty, broken in
        // the middle or whole.
        if (i % 7 == 0)
            data = data.substr(0, rng() % (data.size() + 1));  // truncated text
        // Replaces the text built so far, so when i is a multiple of both 7 and 11, such as 77,
        // the truncation is dropped.
        if (i % 11 == 0)
            data = env.dump();  // not wrapped in a string
        CallResponse r = p.raw(functions[rng() % functions.size()], data, p.m_Session);
        // Any refusal is accepted, but an answer with status 200 must carry a result that parses
        // as JSON.
        EXPECT_TRUE(r.m_HttpStatus != 200 || engine::json::parse(r.m_Result)) << data;
    }
    // Some junk may form a valid harmless call (a sign-in fetch, a mission start); the account stays usable.
    p.signIn();
    EXPECT_FALSE(p.call("user", 8).contains("ERROR"));
    (void)before;
}

}  // namespace
}  // namespace backend::testing
