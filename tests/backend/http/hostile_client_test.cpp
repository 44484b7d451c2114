// The storyserver program against hostile clients: every request below is refused with a fault, the server
// stays up and keeps answering others, its memory stays bounded, and the database is unchanged.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "backend/store/store.h"
#include "tests/backend/http/raw_connection.h"
#include "tests/backend/http/server_process.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// SetUp writes this into the server's configuration. It is short so that tests can wait for
// unfinished connections to expire.
constexpr int kHEADER_SECONDS = 2;
// Peak resident memory of the server through all the attacks of one test. Every connection holds at most
// its headers (16 KiB), a read buffer (24 KiB) and a body (64 KiB); a 1 GB body or header is never held.
constexpr long kPEAK_KIB = 64 * 1024;

// Frames text as one HTTP chunk: the size in hexadecimal, a line end, the data, a line end.
// Sixteen characters get the size line "10". A chunk of size 0 ends the body, so the cases below
// send "0\r\n\r\n" as their last piece.
std::string chunk(const std::string& text) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", text.size());
    return size + text + "\r\n";
}

// VmHWM is the high-water mark that Linux keeps for the life of the process, in KiB, so one read
// at the end of a test still shows an earlier spike. stol skips the blanks before the number and
// stops at the unit.
long peakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Milliseconds until /health answered 200 on a new connection, or -1 when it did not within 5 s.
long healthMs(int port) {
    // Taken before the connection is made, so a slow accept counts as well as a slow answer.
    const auto start = Clock::now();
    RawConnection c(port);
    if (!c.connected() || !c.send(requestHead("GET", "/health", "Connection: close\r\n")))
        return -1;
    if (c.readStatus(5) != 200)
        return -1;
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The slowest of `probes` health checks, or -1 when one went unanswered.
long slowestHealth(int port, int probes) {
    // The probes run one after another with a 50 ms pause, so 20 of them watch the server for at
    // least a second.
    long slowest = 0;
    for (int i = 0; i < probes; ++i) {
        long ms = healthMs(port);
        if (ms < 0)
            return -1;
        slowest = std::max(slowest, ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return slowest;
}

// Gives each test its own server process with a temporary content tree, configuration and SQLite
// database. m_Dir is declared before m_Server and so destroyed after it, which keeps the files in
// place for as long as the server object exists.
class HostileClients : public ::testing::Test {
protected:
    void SetUp() override {
        // A small content tree with a link that leads out of it.
        const fs::path content = m_Dir.path() / "content";
        fs::create_directories(content / "AOS" / "1");
        // These are exactly 14 bytes; the byte range test counts on that length and text.
        std::ofstream(content / "AOS" / "1" / "BundleData.json") << "{\"BUNDLES\":[]}";
        std::ofstream(m_Dir.path() / "outside.txt") << "not served";
        fs::create_symlink(m_Dir.path() / "outside.txt", content / "AOS" / "1" / "link.txt");

        Value config = readJsonFile(fixtureConfig());
        // Only the header deadline differs from the fixture configuration.
        config["server"]["headerSeconds"] = kHEADER_SECONDS;
        const std::string configFile = (m_Dir.path() / "config.json").string();
        std::ofstream(configFile) << config.dump();
        m_Database = "sqlite:" + (m_Dir.path() / "game.db").string();
        m_Server = std::make_unique<ServerProcess>(
            m_Database, std::vector<std::string>{"--scripts", fixtureScripts(), "--config", configFile,
                                                 "--content", content.string()});
        ASSERT_TRUE(m_Server->running());
    }

    // Opens the database from the test process, beside the running server, and ends the
    // transaction with a rollback, so that looking changes nothing. Both stored parts are joined,
    // so one comparison covers them. The result is empty when the store does not open or the user
    // is unknown.
    std::string storedRecord(const std::string& uid) {
        auto store = openStore(m_Database, 1, 5000);
        std::string record;
        if (store)
            store->transact([&](UserTransaction& tx) {
                if (auto row = tx.loadUser(uid))
                    record = row->m_Record + row->m_Server;
                return TxResult::Rollback;
            });
        return record;
    }

    TempDir m_Dir;
    std::string m_Database;
    std::unique_ptr<ServerProcess> m_Server;
};

// One request and the status it must get. m_Start is sent once, then the pieces, then m_End, which
// is left out once the server has stopped taking data.
struct HostileRequest {
    const char* m_Name;
    std::string m_Start;
    std::string m_Piece;  // sent m_Pieces times after m_Start, until the server stops taking data
    int m_Pieces = 0;
    std::string m_End;
    int m_Status;
};

TEST_F(HostileClients, HostileRequestsGetAFaultAndChangeNothing) {
    // A real signed-in player supplies a stored record to compare afterwards and a valid token for
    // the case that has to get past authorization.
    HttpPlayer p(*m_Server);
    ASSERT_TRUE(p.signedIn());
    const std::string before = storedRecord(p.m_Uid);
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    const std::string signedIn =
        "Authorization: Bearer " + p.m_Token + "\r\nX-Device-Session: " + p.m_Session + "\r\n";
    const std::string call = requestHead("POST", "/functions/onGetServerData", chunked);
    // 40,000 bytes in all, below the 64 KiB body limit, so the cases using it are refused with 400
    // for their nesting and not with 413 for their size.
    const std::string nested = std::string(20000, '[') + std::string(20000, ']');
    std::string manyHeaders;  // a thousand header lines of 32 bytes
    for (int i = 0; i < 1000; ++i)
        manyHeaders += "X-Header-Name: some-value-here\r\n";

    // Repeated pieces make the large totals: 100 chunks of 1,000 brackets pass the 64 KiB body
    // limit, and 16,000 chunks of 64 KiB would be about 1 GB. The 150 short headers take only
    // 1,200 bytes, so it is their number that earns the 431. The bad token cases declare 60,000
    // bytes and send none, so the 401 has to come from the headers alone.
    const std::vector<HostileRequest> cases = {
        {"100,000 nested brackets, chunked", call + chunk("{\"data\":"), chunk(std::string(1000, '[')), 100,
         "0\r\n\r\n", 413},
        {"20,000 nested brackets within the body limit", call + chunk("{\"data\":" + nested + "}"), "", 0,
         "0\r\n\r\n", 400},
        {"a nested envelope in the data string",
         requestHead("POST", "/functions/user", signedIn + chunked) + chunk("{\"data\":\"" + nested + "\"}"),
         "", 0, "0\r\n\r\n", 400},
        {"a chunked body without end", call, chunk(std::string(64 * 1024, ' ')), 16000, "", 413},
        {"a declared length over the limit",
         requestHead("POST", "/functions/onGetServerData", "Content-Length: 1000000000\r\n"), "", 0, "", 413},
        {"two million headers", "POST /functions/onGetServerData HTTP/1.1\r\n", manyHeaders, 2000, "", 431},
        {"a 500 MB header line",
         "POST /functions/onGetServerData HTTP/1.1\r\nX-Long: ", std::string(1024 * 1024, 'a'), 500, "", 431},
        {"150 short headers", "GET /health HTTP/1.1\r\n", "X-A: b\r\n", 150, "\r\n", 431},
        {"a bad token before its body",
         requestHead("POST", "/functions/user",
                     "Authorization: Bearer not-a-token\r\nContent-Length: 60000\r\n"),
         "", 0, "", 401},
        {"a bad token asking to continue",
         requestHead("POST", "/functions/user",
                     "Authorization: Bearer x\r\nExpect: 100-continue\r\nContent-Length: 60000\r\n"),
         "", 0, "", 401},
        {"NUL in a content path", requestHead("GET", "/content/AOS/1/BundleData.json%00.png", ""), "", 0, "",
         400},
        {"a line feed in a content path", requestHead("GET", "/content/AOS/1/Bundle%0aData.json", ""), "", 0,
         "", 400},
        {"a malformed escape", requestHead("GET", "/content/AOS/%zz", ""), "", 0, "", 400},
        {"dot segments", requestHead("GET", "/content/AOS/1/%2e%2e/%2e%2e/../outside.txt", ""), "", 0, "",
         404},
        {"a link out of the tree", requestHead("GET", "/content/AOS/1/link.txt", ""), "", 0, "", 404},
        {"not HTTP at all", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", "", 0, "", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // The hostile requests use an address of their own, while the health check below connects
        // from 127.0.0.1.
        RawConnection connection(m_Server->port(), "127.0.0.5");
        ASSERT_TRUE(connection.connected());
        // The server may answer and close while pieces are still being sent. A failed send
        // therefore only ends the sending, and the status is read either way.
        bool taking = connection.send(c.m_Start);
        for (int i = 0; taking && i < c.m_Pieces; ++i)
            taking = connection.send(c.m_Piece);
        if (taking)
            connection.send(c.m_End);
        EXPECT_EQ(connection.readStatus(10), c.m_Status);
        EXPECT_NE(healthMs(m_Server->port()), -1) << "the server stopped answering";
    }
    EXPECT_EQ(storedRecord(p.m_Uid), before);
    const long peak = peakResidentKiB(m_Server->pid());
    std::printf("server peak resident memory: %ld KiB\n", peak);
    EXPECT_LT(peak, kPEAK_KIB);
}

TEST_F(HostileClients, IntegerFieldsOutsideTheirTypeAreRefused) {
    HttpPlayer p(*m_Server);
    ASSERT_TRUE(p.signedIn());
    const std::string before = storedRecord(p.m_Uid);
    // 9223372036854775808 is 2^63, one more than a signed 64-bit integer can hold, and
    // 18446744073709551615 is 2^64 - 1, which a plain cast would turn into -1. Numbers and strings
    // are both tried, as an id may be written either way in JSON.
    const std::vector<Value> ids = {Value(9223372036854775808ULL),
                                    Value("9223372036854775808"),
                                    Value(18446744073709551615ULL),
                                    Value(-1),
                                    Value("-1"),
                                    Value(1.5)};
    for (const auto& id : ids) {
        SCOPED_TRACE(id.dump());
        Value answer = p.call("mail", 1, {{"MAIL_ID", id}});
        EXPECT_TRUE(answer.contains("ERROR")) << answer.dump();
    }
    EXPECT_EQ(storedRecord(p.m_Uid), before);
}

TEST_F(HostileClients, ByteRangesOfContentFiles) {
    const std::string file = "{\"BUNDLES\":[]}";  // 14 bytes
    struct Case {
        std::string m_Range;
        int m_Status;
        std::string m_Body;
    };
    // Positions start at 0 and include both ends, so 2-5 is four bytes, -3 is the last three, from
    // position 11, and 5-100 is cut at the end of the file. The last position is 13, so 14- has
    // nothing to give and gets 416. A list of ranges or another unit is ignored, and the entire
    // file comes back with 200.
    const std::vector<Case> cases = {{"bytes=0-", 206, file},
                                     {"bytes=2-5", 206, file.substr(2, 4)},
                                     {"bytes=10-", 206, file.substr(10)},
                                     {"bytes=-3", 206, file.substr(11)},
                                     {"bytes=5-100", 206, file.substr(5)},
                                     {"bytes=14-", 416, ""},
                                     {"bytes=0-1,3-4", 200, file},
                                     {"items=0-1", 200, file}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Range);
        RawConnection connection(m_Server->port());
        connection.send(requestHead("GET", "/content/AOS/1/BundleData.json",
                                    "Range: " + c.m_Range + "\r\nConnection: close\r\n"));
        const std::string answer = connection.readAll(5);
        int status = 0;
        std::sscanf(answer.c_str(), "HTTP/1.1 %d", &status);
        EXPECT_EQ(status, c.m_Status);
        if (!c.m_Body.empty()) {
            // The body starts four characters on, after the blank line that ends the headers.
            EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), c.m_Body);
        }
    }
}

// Raises the soft limit only, and no higher than the hard limit, which needs no privileges. With
// 4096 wanted and a hard limit of 1024 it sets 1024 and returns false.
bool raiseOwnDescriptorLimit(rlim_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= wanted;
}

TEST_F(HostileClients, SlowAndIdleSocketsLeaveHealthAnswering) {
    ASSERT_TRUE(raiseOwnDescriptorLimit(4096)) << "this test needs 2,300 descriptors";
    // Slowloris: 200 sockets that send their headers a byte at a time.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(m_Server->port(), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->connected());
    }
    std::atomic<bool> stop{false};
    // Runs beside the health probes. The main thread does not touch slow again until the join, so
    // the vector needs no lock.
    std::thread trickle([&] {
        // No blank line ends this head, so the request never completes. At one byte per 200 ms its
        // 130 bytes would last 26 seconds, far past the header deadline.
        const std::string head = "GET /health HTTP/1.1\r\nX-Slow: " + std::string(100, 'z');
        for (size_t at = 0; !stop && at < head.size(); ++at) {
            for (auto& s : slow)
                s->send(head.substr(at, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    const long duringSlowloris = slowestHealth(m_Server->port(), 20);

    // 2,000 idle sockets from ten addresses (each under the per-address cap).
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 2000; ++i) {
        idle.push_back(
            std::make_unique<RawConnection>(m_Server->port(), "127.0.1." + std::to_string(1 + i / 200)));
        ASSERT_TRUE(idle.back()->connected());
    }
    const long duringIdle = slowestHealth(m_Server->port(), 20);
    stop = true;
    trickle.join();
    std::printf("slowest /health: %ld ms during the slowloris, %ld ms during the idle sockets\n",
                duringSlowloris, duringIdle);
    EXPECT_NE(duringSlowloris, -1);
    EXPECT_NE(duringIdle, -1);

    // Neither kind is kept past the header deadline.
    size_t open = slow.size() + idle.size();
    // Waits up to about 10 seconds, five times the header deadline, and ends early once all are
    // closed. The count starts from zero in each round because every socket is asked again.
    for (int round = 0; round < 100 && open > 0; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        open = 0;
        for (auto* group : {&slow, &idle})
            for (auto& s : *group)
                open += s->closedByPeer() ? 0 : 1;
    }
    EXPECT_EQ(open, 0u);
}

TEST_F(HostileClients, ConnectionsOverThePerAddressCapAreClosedAtOnce) {
    constexpr int kPER_ADDRESS = 256;
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < kPER_ADDRESS; ++i)
        held.push_back(std::make_unique<RawConnection>(m_Server->port(), "127.0.0.9"));
    // The connection itself still succeeds, as the kernel completes the handshake before the
    // server can decide to drop it.
    RawConnection over(m_Server->port(), "127.0.0.9");
    ASSERT_TRUE(over.connected());
    EXPECT_EQ(over.readAll(kHEADER_SECONDS * 5), "");
    // An empty answer could also mean that the wait ran out; this tells a close from silence.
    EXPECT_TRUE(over.closedByPeer());
    // readAll returns as soon as the peer closes, so after a prompt close the held sockets are
    // still within their 2 seconds. One closed here would point to the deadline and not to the
    // cap.
    EXPECT_FALSE(held.back()->closedByPeer()) << "the held ones wait for their headers";
    EXPECT_NE(healthMs(m_Server->port()), -1) << "another address is still served";
}

}  // namespace
}  // namespace backend::testing
