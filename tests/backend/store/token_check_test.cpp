// A call's id token as the servers of one database check it: a server that verified a token before takes its
// user from memory and the call's first read checks the token is still stored. Whatever another server did
// to the token (sign-out, rotation) or the clock (expiry), the call is answered as by a server that reads the
// token afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/auth/auth_service.h"
#include "tests/backend/support/store_param.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

std::string envelopeData(const Value& envelope) {
    return Value(envelope.dump()).dump();
}

// The HTTP layer's part: admission by `server`, then the call.
CallResponse callVia(AuthService& server, TestWorld& world, const std::string& idToken,
                     const std::string& function, const std::string& dataJson, const std::string& session) {
    auto identity = server.admitCall(idToken, world.now());
    if (!identity) {
        CallResponse refused;
        refused.m_HttpStatus = 401;
        return refused;
    }
    CallResponse out =
        world.functions().call({function, identity->m_Uid, session, dataJson, identity->m_TokenHash});
    if (out.m_HttpStatus == 401 && !identity->m_TokenHash.empty())
        server.forgetToken(identity->m_TokenHash);
    return out;
}

struct Call {
    std::string m_Function;
    std::string m_DataJson;
};

Call storyClear(const Player& p) {
    return {"story", envelopeData(p.envelope(11, {{"INDEX", 100}, {"SELECT", ""}}))};
}

Call heartbeat(const Player& p) {
    return {"onUpdateActiveDT", Value({{"UUID", p.m_Uid}, {"PACKET", "1"}}).dump()};
}

struct TokenCase {
    const char* m_Name;
    // Done after the token was used once; `elsewhere` stands for another server of the same database.
    std::function<void(TestWorld&, AuthService& elsewhere, Player& p, Player& q)> m_Change;
    std::function<std::string(Player& p, Player& q)> m_Token;
    std::function<Call(Player& p, Player& q)> m_Call;
    int m_ExpectHttp;
};

const auto kOWN_TOKEN = [](Player& p, Player&) { return p.m_IdToken; };

void signOutElsewhere(TestWorld&, AuthService& elsewhere, Player& p, Player&) {
    ASSERT_TRUE(elsewhere.signOut(p.m_IdToken));
}

void rotateElsewhere(TestWorld& world, AuthService& elsewhere, Player& p, Player&) {
    ASSERT_TRUE(elsewhere.refresh(p.m_RefreshToken, world.now()));
}

void expire(TestWorld& world, AuthService&, Player&, Player&) {
    world.advance(AuthSettings{}.m_IdTokenTtlMs + 1);
}

std::vector<TokenCase> tokenCases() {
    const auto nothing = [](TestWorld&, AuthService&, Player&, Player&) {};
    const auto clear = [](Player& p, Player&) { return storyClear(p); };
    const auto beat = [](Player& p, Player&) { return heartbeat(p); };
    return {
        {"valid token", nothing, kOWN_TOKEN, clear, 200},
        {"valid token, heartbeat", nothing, kOWN_TOKEN, beat, 200},
        {"expired", expire, kOWN_TOKEN, clear, 401},
        {"expired, heartbeat", expire, kOWN_TOKEN, beat, 401},
        {"signed out on another server", signOutElsewhere, kOWN_TOKEN, clear, 401},
        {"rotated on another server", rotateElsewhere, kOWN_TOKEN, clear, 401},
        {"rotated on another server, heartbeat", rotateElsewhere, kOWN_TOKEN, beat, 401},
        {"another player's token", nothing, [](Player&, Player& q) { return q.m_IdToken; }, clear, 403},
        {"signed out, naming another player", signOutElsewhere, kOWN_TOKEN,
         [](Player&, Player& q) { return storyClear(q); }, 401},
        {"signed out, malformed envelope", signOutElsewhere, kOWN_TOKEN,
         [](Player&, Player&) {
             return Call{"story", Value("{").dump()};
         },
         401},
        {"signed out, unknown function", signOutElsewhere, kOWN_TOKEN,
         [](Player& p, Player&) {
             return Call{"nosuch", envelopeData(p.envelope(1, Value::object()))};
         },
         401},
    };
}

TEST_P(TokenChecks, ACallIsAnsweredAsByAServerReadingTheTokenAfresh) {
    for (const auto& c : tokenCases()) {
        SCOPED_TRACE(c.m_Name);
        TestWorld world(freshDatabase());
        AuthService elsewhere(world.store(), AuthSettings{});
        Player p(world);
        Player q(world);
        // This server verifies both tokens once and keeps them.
        ASSERT_EQ(callVia(world.auth(), world, p.m_IdToken, "story", storyClear(p).m_DataJson, p.m_Session)
                      .m_HttpStatus,
                  200);
        ASSERT_EQ(callVia(world.auth(), world, q.m_IdToken, "story", storyClear(q).m_DataJson, q.m_Session)
                      .m_HttpStatus,
                  200);
        c.m_Change(world, elsewhere, p, q);
        const std::string token = c.m_Token(p, q);
        const Call call = c.m_Call(p, q);
        const std::string session = token == q.m_IdToken ? q.m_Session : p.m_Session;
        AuthService fresh(world.store(), AuthSettings{});
        EXPECT_EQ(callVia(fresh, world, token, call.m_Function, call.m_DataJson, session).m_HttpStatus,
                  c.m_ExpectHttp)
            << "a server that never saw the token";
        EXPECT_EQ(callVia(world.auth(), world, token, call.m_Function, call.m_DataJson, session).m_HttpStatus,
                  c.m_ExpectHttp)
            << "the server that verified the token before";
    }
}

TEST_P(TokenChecks, ARevokedTokenChangesNothing) {
    TestWorld world(freshDatabase());
    AuthService elsewhere(world.store(), AuthSettings{});
    Player p(world);
    ASSERT_EQ(world.auth().admitCall(p.m_IdToken, world.now())->m_TokenHash, "");  // read and kept
    ASSERT_NE(world.auth().admitCall(p.m_IdToken, world.now())->m_TokenHash, "");  // known: checked later
    ASSERT_TRUE(elsewhere.signOut(p.m_IdToken));
    const std::string before = world.snapshot(p.m_Uid);
    const int audits = world.auditCount(p.m_Uid);
    Value start = p.envelope(12, {{"INDEX", 100}});
    EXPECT_EQ(
        callVia(world.auth(), world, p.m_IdToken, "story", envelopeData(start), p.m_Session).m_HttpStatus,
        401);
    EXPECT_EQ(world.snapshot(p.m_Uid), before);
    EXPECT_EQ(world.auditCount(p.m_Uid), audits);
    // Refused once, the token is no longer kept: the next call with it is refused at admission, before the
    // owner's call rate is counted.
    EXPECT_FALSE(world.auth().admitCall(p.m_IdToken, world.now()));
}

}  // namespace
}  // namespace backend::testing
