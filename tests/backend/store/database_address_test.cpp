// A database password never reaches a log line: the address is shown redacted, and connection errors are
// scrubbed.
#include <gtest/gtest.h>

#include "backend/store/database_address.h"
#include "backend/store/store.h"
#include "engine/core/log.h"

namespace backend {
namespace {

TEST(DatabaseAddress, PasswordsAreFoundAndRedacted) {
    struct Case {
        const char* m_Address;
        const char* m_Password;
        const char* m_Shown;
    };
    for (const Case& c : {
             Case{"postgresql://story:s3cret@db.local:5432/game", "s3cret",
                  "postgresql://story:***@db.local:5432/game"},
             Case{"postgres://story:p@ss:w@10.0.0.1/game", "p@ss:w", "postgres://story:***@10.0.0.1/game"},
             Case{"postgresql://story@db/game?password=abc&sslmode=require", "abc",
                  "postgresql://story@db/game?password=***&sslmode=require"},
             Case{"postgresql://story@db/game", "", "postgresql://story@db/game"},
             Case{"postgresql://db/game?sslpassword=x", "", "postgresql://db/game?sslpassword=x"},
             Case{"sqlite:/var/lib/story/game.db", "", "sqlite:/var/lib/story/game.db"},
         }) {
        EXPECT_EQ(addressPassword(c.m_Address), c.m_Password) << c.m_Address;
        EXPECT_EQ(redactAddress(c.m_Address), c.m_Shown) << c.m_Address;
    }
    EXPECT_EQ(scrubSecret("a s3cret b s3cret", "s3cret"), "a *** b ***");
    EXPECT_EQ(scrubSecret("unchanged", ""), "unchanged");
}

TEST(DatabaseAddress, AFailedConnectionIsReportedWithoutThePassword) {
    engine::LogCapture capture;
    // Nothing listens on port 1: the connection is refused at once.
    auto store = openStore("postgresql://story:Hunter2Secret@127.0.0.1:1/game?connect_timeout=2", 2, 1000);
    EXPECT_FALSE(store);
    EXPECT_TRUE(capture.contains("cannot connect to postgresql://story:***@127.0.0.1:1/game"));
    EXPECT_FALSE(capture.contains("Hunter2Secret"));
}

}  // namespace
}  // namespace backend
