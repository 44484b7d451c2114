// The server's function calls in process, on a SQLite store with the test tables and one signed-in player.
// The first byte picks the function and how the rest is sent: as the body's data member itself, or wrapped
// as the envelope text the client sends. "@UID" in the input stands for the player's id (so envelopes reach
// past the owner check). Every answer must be a refusal with its status or JSON.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "tests/backend/support/test_world.h"

namespace {

using backend::testing::Player;
using backend::testing::TestWorld;

struct World {
    TestWorld m_World;
    Player m_Player{m_World};
};

World& world() {
    static World* instance = [] {
        setenv("STORY_SOURCE_DIR", STORY_FUZZ_SOURCE_DIR, 0);
        return new World();
    }();
    return *instance;
}

const char* const kFUNCTIONS[] = {"user",
                                  "story",
                                  "shop",
                                  "mail",
                                  "mission",
                                  "onUpdateUserData",
                                  "onRestoreAccountData",
                                  "onUpdateActiveDT",
                                  "onGetServerData",
                                  "storyCheat"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogLevel(engine::LogLevel::Error);
    world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t pick = data[0];
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string function = kFUNCTIONS[(pick & 0x7f) % std::size(kFUNCTIONS)];
    World& w = world();
    for (auto at = body.find("@UID"); at != std::string::npos; at = body.find("@UID", at + 1))
        body.replace(at, 4, w.m_Player.m_Uid);
    if (pick & 0x80)
        body = engine::json::dump(engine::json::Value(body));
    backend::CallResponse response = w.m_Player.raw(function, body, w.m_Player.m_Session);
    if (response.m_HttpStatus == 200 && !engine::json::parse(response.m_Result, "answer"))
        std::abort();
    if (response.m_HttpStatus != 200 && response.m_ErrorStatus.empty())
        std::abort();
    return 0;
}
