/*
 * Tests WebClient against a real HTTP server on the loopback address: bodies, errors, limits,
 * ranges, uploads, cancelling and the ways a result is handed over. The server answers on its own
 * thread while the test goes on with the handle that send() returned. In the fixture's tests a
 * response reaches callback and handle inside poll(), so they call it in a frame-like loop and
 * then read handle.response(); two others use a posting function or the MainThread queue instead.
 * The delays and sizes of the routes are matched to the limits in the tests, so the two have to
 * change together.
 */
#include "engine/net/web_client.h"

#include "engine/core/main_thread.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using engine::net::WebClient;
using engine::net::WebError;
using engine::net::WebRequest;
using engine::net::WebRequestHandle;
using engine::net::WebResponse;

// A loopback HTTP server living for one test.
class LoopbackServer {
public:
    // Order matters: the routes are in place before a request can come, binding happens on this
    // thread so that m_Port is set before url() is used, and the constructor returns after the
    // listen loop is up. Without that last wait a test could run against a server that is not
    // answering yet.
    LoopbackServer() {
        m_Server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
            res.set_header("X-Answer", "42");
        });
        m_Server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"error\":\"gone\"}", "application/json");
        });
        m_Server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the 0.3 s time-out of the error test and shorter than the 2 s that the
            // cancel test keeps polling; both tests depend on that.
            std::this_thread::sleep_for(1500ms);
            res.set_content("late", "text/plain");
        });
        m_Server.Get("/chunks", [](const httplib::Request&, httplib::Response& res) {
            // 8 pieces of 64 KiB with a known length, slowly, so progress can be seen between 0 and 1.
            res.set_content_provider(8 * 65536, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // offset / 65536 counts the pieces, so they are filled
                                         // with a to h. Eight pauses of 40 ms make the answer last
                                         // at least 320 ms, well past the 0.1 s total time-out
                                         // used against it.
                                         std::string piece(65536, static_cast<char>('a' + offset / 65536));
                                         std::this_thread::sleep_for(40ms);
                                         sink.write(piece.data(), piece.size());
                                         return true;
                                     });
        });
        m_Server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            // 2000 bytes announced, 20 of them every quarter of a second.
            res.set_content_provider(2000, "application/octet-stream",
                                     [](size_t, size_t, httplib::DataSink& sink) {
                                         // 20 bytes per 250 ms is 80 bytes per second, far below
                                         // the limit of 1000 in the low-speed test; the full body
                                         // would take 25 s.
                                         std::this_thread::sleep_for(250ms);
                                         std::string piece(20, 't');
                                         return sink.write(piece.data(), piece.size());
                                     });
        });
        m_Server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2 * 1024 * 1024, 'x'), "application/octet-stream");
        });
        m_Server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            // No length announced: the limit must stop it while it streams.
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                // Passing on the result of write() ends the stream once the client has gone. With
                // the 300000-byte limit the fifth piece is one too many: four make 262144 bytes,
                // five 327680.
                std::string piece(65536, 'z');
                return sink.write(piece.data(), piece.size());
            });
        });
        m_Server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Announces 100000 bytes, sends 1000 and hangs up.
            res.set_content_provider(100000, "text/plain",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The second call comes with offset 1000; returning false
                                         // there makes the server drop the connection with 99000
                                         // bytes still owed.
                                         if (offset > 0) {
                                             return false;
                                         }
                                         std::string piece(1000, 'c');
                                         sink.write(piece.data(), piece.size());
                                         return true;
                                     });
        });
        m_Server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            std::string out = "type=" + req.get_header_value("Content-Type") +
                              ";token=" + req.get_header_value("X-Token") + ";body=" + req.body;
            // httplib fills params from a form body, decoded and sorted by key, so n comes before
            // name in the expected text.
            for (const auto& [key, value] : req.params) {
                out += ";" + key + ":" + value;
            }
            res.set_content(out, "text/plain");
        });
        m_Server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("GET", "text/plain");
        });
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    ~LoopbackServer() {
        // stop() makes listen_after_bind() return, which lets join() finish; destroying a thread
        // that is still joinable would end the program.
        m_Server.stop();
        m_Thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }

private:
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
};

class WebClientTest : public ::testing::Test {
protected:
    // Polls like the frame loop until the request is handed over (or 10 s pass).
    bool waitFor(const WebRequestHandle& handle) {
        // With these settings isDone() turns true inside poll(), so a loop that merely slept would
        // run out its 1000 frames. The result is returned for the caller to assert before it reads
        // the response.
        for (int frame = 0; frame < 1000 && !handle.isDone(); ++frame) {
            m_Client.poll();
            std::this_thread::sleep_for(10ms);
        }
        return handle.isDone();
    }

    static WebClient::Settings pollSettings() {
        WebClient::Settings settings;
        settings.m_DeliverOnPoll = true;
        return settings;
    }

    // Declared before the client, so it is destroyed after it and still answers while the client
    // shuts down.
    LoopbackServer m_Server;
    WebClient m_Client{pollSettings()};
};

TEST_F(WebClientTest, GetDeliversBodyStatusAndHeadersOnPoll) {
    int calls = 0;
    std::string seen;
    auto handle = m_Client.send(WebRequest::get(m_Server.url("/hello")), [&](const WebResponse& response) {
        ++calls;
        seen = response.text();
    });
    ASSERT_TRUE(waitFor(handle));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "hello world");
    const WebResponse& response = handle.response();
    EXPECT_TRUE(response.ok());
    EXPECT_EQ(response.m_Status, 200);
    EXPECT_EQ(response.header("x-answer"), "42");
    EXPECT_EQ(response.bytes().size(), 11u);
    EXPECT_FLOAT_EQ(handle.progress(), 1.0f);
}

TEST_F(WebClientTest, NothingIsHandedOverOutsidePoll) {
    bool called = false;
    auto handle =
        m_Client.send(WebRequest::get(m_Server.url("/hello")), [&](const WebResponse&) { called = true; });
    // Long enough for the loopback answer to arrive, so the checks show that arrival alone does
    // not finish a handle; the hand-over in poll() does.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(called);
    EXPECT_FALSE(handle.isDone());
    ASSERT_TRUE(waitFor(handle));
    EXPECT_TRUE(called);
}

TEST_F(WebClientTest, ErrorsCarryTextKindAndStatus) {
    struct Case {
        const char* m_Name;
        WebRequest m_Request;
        WebError m_Kind;
        long m_Status;
    };
    // m_Status tells how far the exchange got: 0 where no status line was received, 200 where it
    // came and the body then failed. The kind decides what is kept: an Http error has its body, a
    // TooLarge one has none even if part of it had arrived.
    const Case cases[] = {
        {"404 keeps its body", WebRequest::get(m_Server.url("/missing")), WebError::Http, 404},
        {"time-out", WebRequest::get(m_Server.url("/slow")).timeout(0.3), WebError::Timeout, 0},
        {"announced body over the limit", WebRequest::get(m_Server.url("/huge")).maxBodyBytes(1024 * 1024),
         WebError::TooLarge, 200},
        {"streamed body over the limit", WebRequest::get(m_Server.url("/endless")).maxBodyBytes(300000),
         WebError::TooLarge, 200},
        {"server hangs up mid-body", WebRequest::get(m_Server.url("/cut")), WebError::Transport, 200},
        {"nobody listening", WebRequest::get("http://127.0.0.1:1/"), WebError::Transport, 0},
        {"unsupported scheme", WebRequest::get("gopher://127.0.0.1/"), WebError::Transport, 0},
        {"header injection", WebRequest::get(m_Server.url("/hello")).header("X-A", "1\r\nX-B: 2"),
         WebError::Transport, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        auto handle = m_Client.send(c.m_Request);
        ASSERT_TRUE(waitFor(handle));
        const WebResponse& response = handle.response();
        EXPECT_FALSE(response.ok());
        EXPECT_FALSE(response.m_Error.empty());
        EXPECT_EQ(response.m_ErrorKind, c.m_Kind) << response.m_Error;
        EXPECT_EQ(response.m_Status, c.m_Status);
        if (c.m_Kind == WebError::Http) {
            EXPECT_EQ(response.text(), "{\"error\":\"gone\"}");
        }
        if (c.m_Kind == WebError::TooLarge) {
            EXPECT_TRUE(response.m_Body.empty());
        }
    }
}

// The body of /chunks needs at least 320 ms, so the 0.1 s total limit would have ended it if still
// in force. One poll() loop serves both requests: crawling goes on while the test waits for
// moving.
TEST_F(WebClientTest, ALowSpeedLimitReplacesTheTotalLimit) {
    // Slower than its total limit, faster than its low-speed limit: it finishes.
    auto moving = m_Client.send(WebRequest::get(m_Server.url("/chunks")).timeout(0.1).lowSpeedLimit(1000, 1));
    // Moving below the low-speed limit: given up as a time-out, with what arrived kept for a resume.
    auto crawling = m_Client.send(WebRequest::get(m_Server.url("/trickle")).lowSpeedLimit(1000, 1));
    ASSERT_TRUE(waitFor(moving));
    ASSERT_TRUE(waitFor(crawling));
    EXPECT_TRUE(moving.response().ok()) << moving.response().m_Error;
    EXPECT_EQ(moving.response().m_Body.size(), 8u * 65536u);
    EXPECT_EQ(crawling.response().m_ErrorKind, WebError::Timeout) << crawling.response().m_Error;
    EXPECT_FALSE(crawling.response().m_Body.empty());
    EXPECT_LT(crawling.response().m_Body.size(), 2000u);
}

TEST_F(WebClientTest, ARangeRequestGetsTheRestOfTheBody) {
    // Offset 6 of "hello world" is the w, leaving five bytes; httplib cuts the range itself, so
    // the route has no code for it. The total stays 11, the length of the whole body.
    auto handle = m_Client.send(WebRequest::get(m_Server.url("/hello")).rangeFrom(6));
    ASSERT_TRUE(waitFor(handle));
    const WebResponse& response = handle.response();
    ASSERT_TRUE(response.ok()) << response.m_Error;
    EXPECT_EQ(response.m_Status, 206);
    EXPECT_EQ(response.text(), "world");
    auto range = engine::net::ContentRange::parse(response.header("Content-Range"));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->m_First, 6u);
    EXPECT_EQ(range->m_Total, 11u);
}

TEST(ContentRange, ReadsTheAnswersHeader) {
    struct Case {
        const char* m_Header;
        bool m_Valid;
        std::uint64_t m_First;
        std::uint64_t m_Last;
        std::optional<std::uint64_t> m_Total;
    };
    // Both ends are inclusive and count from 0, so 0-9 needs a total of at least 10 and 0-9/9 is
    // refused, as is 5-4. A * in place of the total is valid and leaves m_Total empty. Refused
    // cases leave out the other members, which are not compared.
    for (const Case& c : {Case{"bytes 0-9/10", true, 0, 9, 10}, Case{"bytes 100-199/*", true, 100, 199, {}},
                          Case{"bytes 5-4/10", false}, Case{"bytes 0-9/9", false}, Case{"bytes */10", false},
                          Case{"items 0-9/10", false}, Case{"bytes 0-9/10x", false},
                          Case{"bytes -1-9/10", false}, Case{"", false}}) {
        auto range = engine::net::ContentRange::parse(c.m_Header);
        ASSERT_EQ(range.has_value(), c.m_Valid) << c.m_Header;
        if (range) {
            EXPECT_EQ(range->m_First, c.m_First) << c.m_Header;
            EXPECT_EQ(range->m_Last, c.m_Last) << c.m_Header;
            EXPECT_EQ(range->m_Total, c.m_Total) << c.m_Header;
        }
    }
}

TEST_F(WebClientTest, ProgressRisesFromZeroToOne) {
    auto handle = m_Client.send(WebRequest::get(m_Server.url("/chunks")));
    std::vector<float> seen;
    // Has its own loop instead of waitFor() because progress is sampled after each poll().
    // Sampling about every 5 ms against pieces 40 ms apart catches values between 0 and 1; the
    // sorted check lets progress stand still but not fall back.
    for (int frame = 0; frame < 1000 && !handle.isDone(); ++frame) {
        m_Client.poll();
        seen.push_back(handle.progress());
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(handle.isDone());
    EXPECT_TRUE(handle.response().ok()) << handle.response().m_Error;
    EXPECT_EQ(handle.response().m_Body.size(), 8u * 65536u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 1.0f; }));
    EXPECT_FLOAT_EQ(handle.progress(), 1.0f);
}

TEST_F(WebClientTest, PostsFormAndJsonAndGetsWithoutBody) {
    struct Case {
        const char* m_Name;
        WebRequest m_Request;
        std::string m_Expected;
    };
    // The method follows the content: get() with parameters is sent as a form POST and reaches the
    // POST route. The raw body shows the space as %20 and the & as %26, while the decoded field
    // shows them plain. A content type set by the caller replaces the JSON one.
    const Case cases[] = {
        {"JSON body with header",
         WebRequest::postJson(m_Server.url("/echo"), "{\"a\":1}").header("X-Token", "t1"),
         "type=application/json;token=t1;body={\"a\":1}"},
        {"own content type wins",
         WebRequest::postJson(m_Server.url("/echo"), "raw").header("Content-Type", "text/plain"),
         "type=text/plain;token=;body=raw"},
        {"form fields are escaped",
         WebRequest::get(m_Server.url("/echo")).addParameter("name", "a b&c").addParameter("n", "1"),
         "type=application/x-www-form-urlencoded;token=;body=name=a%20b%26c&n=1;n:1;name:a b&c"},
        {"no body is a GET", WebRequest::get(m_Server.url("/echo")), "GET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        auto handle = m_Client.send(c.m_Request);
        ASSERT_TRUE(waitFor(handle));
        EXPECT_TRUE(handle.response().ok()) << handle.response().m_Error;
        EXPECT_EQ(handle.response().text(), c.m_Expected);
    }
}

TEST_F(WebClientTest, DroppedHandleCancelsAndCallbackNeverRuns) {
    bool called = false;
    {
        // The handle dies at the end of this block while the server is still sleeping, and that
        // alone cancels the request.
        auto handle =
            m_Client.send(WebRequest::get(m_Server.url("/slow")), [&](const WebResponse&) { called = true; });
    }
    // An answer that arrived but was not handed over yet is dropped too.
    auto late =
        m_Client.send(WebRequest::get(m_Server.url("/hello")), [&](const WebResponse&) { called = true; });
    std::this_thread::sleep_for(300ms);
    late.cancel();
    // Polls for 2 s, past the 1.5 s of /slow, so an answer that was still to come would have its
    // chance to run the callback.
    for (int frame = 0; frame < 200; ++frame) {
        m_Client.poll();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(late.isDone());
}

TEST_F(WebClientTest, CallbackMayDropItsOwnHandle) {
    // Optional, so the callback can destroy the handle while its own request is being handed over.
    // The assignment is complete before the callback can run, as that waits for poll(). The loop
    // watches called because the handle may be gone.
    std::optional<WebRequestHandle> handle;
    bool called = false;
    handle = m_Client.send(WebRequest::get(m_Server.url("/hello")), [&](const WebResponse& response) {
        called = response.ok();
        handle.reset();
    });
    for (int frame = 0; frame < 500 && !called; ++frame) {
        m_Client.poll();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(called);
}

TEST(WebClientPostTest, ResultsGoThroughPostToMain) {
    LoopbackServer server;
    // Declared before the client, so mutex and queue outlive it; a task may be posted from another
    // thread, hence the lock.
    std::mutex mutex;
    std::vector<std::function<void()>> queue;
    WebClient::Settings settings;
    settings.m_PostToMain = [&](std::function<void()> task) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(task));
    };
    WebClient client(settings);
    std::string seen;
    auto handle =
        client.send(WebRequest::get(server.url("/hello")), [&](const WebResponse& r) { seen = r.text(); });
    for (int frame = 0; frame < 500 && seen.empty(); ++frame) {
        std::vector<std::function<void()>> tasks;
        {
            // Swapping under the lock and running the tasks outside it lets new ones be posted
            // meanwhile.
            std::lock_guard lock(mutex);
            tasks.swap(queue);
        }
        for (auto& task : tasks) {
            task();
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(seen, "hello world");
    EXPECT_EQ(client.poll(), 0);
}

TEST(WebClientPostTest, DefaultDeliveryIsTheMainThreadQueue) {
    LoopbackServer server;
    engine::MainThread::markCurrent();
    WebClient client;
    std::string seen;
    auto handle =
        client.send(WebRequest::get(server.url("/hello")), [&](const WebResponse& r) { seen = r.text(); });
    for (int frame = 0; frame < 500 && seen.empty(); ++frame) {
        // With default settings poll() hands over nothing; the callback runs in drain(), called on
        // the thread that was marked before the client was made.
        EXPECT_EQ(client.poll(), 0);
        engine::MainThread::drain();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(seen, "hello world");
    EXPECT_TRUE(handle.isDone());
}

TEST(WebClientFileTest, ReadsFileUrlsAndReportsMissingFiles) {
    const auto dir = std::filesystem::temp_directory_path() / ("net_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "data.bin", std::ios::binary);
        // The length is given because the data starts with a NUL byte, at which a plain C string
        // would end: three control bytes and six characters make 9. The block closes the file
        // before it is read.
        out << std::string("\x00\x01\x02 bytes", 9);
    }
    WebClient::Settings settings;
    settings.m_DeliverOnPoll = true;
    WebClient client(settings);
    auto wait = [&](const WebRequestHandle& handle) {
        for (int frame = 0; frame < 500 && !handle.isDone(); ++frame) {
            client.poll();
            std::this_thread::sleep_for(5ms);
        }
        return handle.isDone();
    };
    auto found = client.send(WebRequest::get("file://" + (dir / "data.bin").string()));
    auto missing = client.send(WebRequest::get("file://" + (dir / "nothing.bin").string()));
    ASSERT_TRUE(wait(found));
    ASSERT_TRUE(wait(missing));
    EXPECT_TRUE(found.response().ok()) << found.response().m_Error;
    EXPECT_EQ(found.response().m_Body, std::string("\x00\x01\x02 bytes", 9));
    EXPECT_FALSE(missing.response().ok());
    EXPECT_EQ(missing.response().m_ErrorKind, WebError::Transport);
    std::filesystem::remove_all(dir);
}

TEST(WebClientLifetimeTest, DestroyingClientWithRunningRequestsIsSafe) {
    LoopbackServer server;
    bool called = false;
    // Lives outside the block so it outlasts the client; isDone() has to answer without it.
    WebRequestHandle handle;
    {
        WebClient client;
        handle =
            client.send(WebRequest::get(server.url("/slow")), [&](const WebResponse&) { called = true; });
        // Gives the transfer time to start, so the client is destroyed with the request waiting
        // inside the 1.5 s of /slow.
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(handle.isDone());
}

}  // namespace
