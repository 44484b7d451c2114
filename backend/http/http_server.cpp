// The transport: event loops that accept and read connections under deadlines and limits, and hand
// admitted requests to the routes (on the worker pool when they touch the store).
#include "backend/http/http_server.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>  // before Asio: its coroutine header uses std::exchange without including it
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "backend/http/connection_limits.h"
#include "backend/http/http_routes.h"
#include "backend/http/usable_cores.h"
#include "backend/http/worker_pool.h"
#include "engine/core/log.h"

namespace backend {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// Connections the system may queue between two accepts.
constexpr int kLISTEN_BACKLOG = 1024;
// Size of one read from a content file, and of one discarded read while lingering.
constexpr size_t kFILE_PIECE = 16 * 1024;
constexpr size_t kREAD_SLACK = 8 * 1024;  // room in the read buffer past the headers, for body pieces
// Pause after a failed accept before the next try.
constexpr auto kACCEPT_RETRY = std::chrono::milliseconds(50);
constexpr auto kLINGER = std::chrono::seconds(1);
// Most bytes dropped while lingering; kLINGER bounds the same phase in time.
constexpr size_t kLINGER_BYTES = 1024 * 1024;

// One warning per kind of refusal and second, with how many were left out, so a flood cannot flood the log.
class RefusalLog {
public:
    // Entries are kept for good and keyed by the text, so it should come from a small set and not
    // from what a peer sent. Five equal notes within a second log one line and count four; the
    // next one after that second logs "(and 4 more)". The lock is needed because sessions on
    // different loops share this object.
    void note(const std::string& what) {
        std::lock_guard lock(m_Mutex);
        auto& entry = m_Entries[what];
        const auto now = Clock::now();
        // A default time_point marks a text not logged before, which is logged at once.
        if (entry.m_Last != Clock::time_point() && now - entry.m_Last < std::chrono::seconds(1)) {
            ++entry.m_Left;
            return;
        }
        engine::logWarning(what + (entry.m_Left ? " (and " + std::to_string(entry.m_Left) + " more)" : ""));
        entry = {now, 0};
    }

private:
    struct Entry {
        Clock::time_point m_Last;
        int m_Left = 0;
    };
    std::mutex m_Mutex;
    std::map<std::string, Entry> m_Entries;
};

// What all sessions share. The order of the members matters: m_Settings takes over the argument
// first, and the later members are built from m_Settings, not from the moved-from parameter.
struct ServerCore {
    HttpSettings m_Settings;
    HttpRoutes m_Routes;
    WorkerPool m_Workers;
    ConnectionLimits m_Limits;
    RefusalLog m_Log;

    ServerCore(FunctionService& functions, AuthService& auth, HttpSettings settings)
        : m_Settings(std::move(settings)),
          m_Routes(functions, auth, m_Settings),
          m_Workers(m_Settings.m_Threads),
          m_Limits(m_Settings.m_Connections, m_Settings.m_ConnectionsPerAddress) {}
};

// One connection, serving its requests one after another. A request goes from readHeader() through
// onHeader() and admission to the body, the answer and sent(), which starts over or ends the
// connection. Each pending handler or worker job holds a shared_ptr to the session, and the
// session dies with the last of them. Workers never touch the stream: they post the result back to
// its executor, and the session starts no stream operation until that arrives.
class Session : public std::enable_shared_from_this<Session> {
public:
    // The buffer's size is a hard cap: a read that needs more room fails with buffer_overflow,
    // which readFailed() handles.
    Session(tcp::socket socket, ServerCore& core, std::string address)
        : m_Core(core),
          m_Stream(std::move(socket)),
          m_Address(std::move(address)),
          m_Buffer(core.m_Settings.m_HeaderBytes + kREAD_SLACK) {}
    // Gives back the place that Impl::admit() took for this address, once per session. The file is
    // still open here only if the connection ended in the middle of sending it.
    ~Session() {
        if (m_File)
            std::fclose(m_File);
        m_Core.m_Limits.release(m_Address);
    }

    void start() { readHeader(); }

private:
    const HttpSettings& settings() const { return m_Core.m_Settings; }

    // A parser serves one message, so each request gets a new one. m_Buffer is kept, as it may
    // already hold the start of the next request.
    void readHeader() {
        const auto& s = settings();
        m_Parser.emplace();
        m_Parser->header_limit(static_cast<std::uint32_t>(s.m_HeaderBytes));
        m_Parser->body_limit(s.m_BodyLimit);
        // A kept-alive connection may first wait for its next request; the request itself then has the
        // same time as the first one.
        const auto idle = m_Served == 0 ? Clock::duration() : std::chrono::seconds(s.m_KeepAliveSeconds);
        const auto start = Clock::now();
        // Both deadlines are fixed points in time, so slow trickling does not extend them. With,
        // say, 60 s keep-alive, 10 s for headers and 30 s per request, a second request must have
        // its headers in by 70 s and its body by 90 s; for the first one it is 10 s and 30 s.
        m_RequestDeadline = start + idle + std::chrono::milliseconds(s.m_RequestMs);
        m_Stream.expires_at(start + idle + std::chrono::seconds(s.m_HeaderSeconds));
        http::async_read_header(
            m_Stream, m_Buffer, *m_Parser,
            [self = shared_from_this()](beast::error_code ec, size_t) { self->onHeader(ec); });
    }

    void onHeader(beast::error_code ec) {
        if (ec)
            return readFailed(ec, true);
        const auto& message = m_Parser->get();
        // Counts header fields, while header_limit() bounds their bytes; many tiny headers could
        // pass the byte limit alone.
        if (std::distance(message.begin(), message.end()) > settings().m_HeaderCount) {
            m_Core.m_Log.note("a request with more than " + std::to_string(settings().m_HeaderCount) +
                              " headers refused");
            return send(faultReply(431, "INVALID_ARGUMENT", "too many request headers"), false);
        }
        // A fresh object, so no header or body of the previous request stays behind.
        m_Request = HttpRequest();
        m_Request.m_Method = std::string(message.method_string());
        const std::string_view target = message.target();
        // Routes match on the path alone: "/auth/user?x=1" becomes "/auth/user". Without a '?',
        // find() returns npos and substr() keeps the whole target.
        m_Request.m_Path = std::string(target.substr(0, target.find('?')));
        m_Request.m_RemoteAddress = m_Address;
        for (const auto& field : message)
            m_Request.m_Headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        // Only what the peer asked for; send() may still turn it off.
        m_KeepAlive = message.keep_alive();
        m_ExpectsContinue = beast::iequals(message[http::field::expect], "100-continue");

        const Route route = HttpRoutes::routeOf(m_Request);
        // Routes that do not use the store are admitted right on the event loop, unknown paths
        // included, so they take no worker.
        if (!HttpRoutes::usesStore(route))
            return onAdmitted(m_Core.m_Routes.admit(m_Request));
        if (takeBufferedBody())
            return admitAndAnswer();
        // The body is not here yet, so this trip only admits. The verdict goes back to the loop,
        // which then reads the body.
        m_Core.m_Workers.post([self = shared_from_this()] {
            Admission admission = self->m_Core.m_Routes.admit(self->m_Request);
            net::post(self->m_Stream.get_executor(), [self, admission = std::move(admission)]() mutable {
                self->onAdmitted(std::move(admission));
            });
        });
    }

    // A small body usually arrives with its headers: when the read buffer already holds all of it, it is
    // parsed here, so the call needs one trip to the workers instead of two. Nothing more is read from the
    // socket before the request is admitted.
    bool takeBufferedBody() {
        // True right after the headers when the request has no body.
        if (m_Parser->is_done())
            return true;
        const auto length = m_Parser->content_length();
        // A chunked body has no length to compare with. A peer that waits for "100 Continue" must
        // go through onAdmitted(), which sends it. With 20 bytes announced and 12 in the buffer,
        // nothing is consumed and the slower way follows.
        if (m_ExpectsContinue || !length || m_Buffer.size() < *length)
            return false;
        beast::error_code ec;
        const size_t used = m_Parser->put(m_Buffer.data(), ec);
        // Only the parsed bytes go; whatever follows the body belongs to the next request and
        // stays in the buffer.
        m_Buffer.consume(used);
        return !ec && m_Parser->is_done();
    }

    // Needs the parser to be done. Admission and answer run in one worker job, and the body is
    // handed to m_Request before the job is posted, so the worker does not need the parser.
    void admitAndAnswer() {
        m_Request.m_Body = std::move(m_Parser->get().body());
        m_Core.m_Workers.post([self = shared_from_this()] {
            Admission admission = self->m_Core.m_Routes.admit(self->m_Request);
            if (!admission.m_Admitted) {
                net::post(self->m_Stream.get_executor(),
                          [self, refusal = std::move(admission.m_Refusal)]() mutable {
                              // The body has been taken in whole, so even a refused request can
                              // leave the connection open.
                              self->send(std::move(refusal), self->m_KeepAlive);
                          });
                return;
            }
            self->m_Admission = std::move(admission);
            HttpReply reply = self->m_Core.m_Routes.answer(self->m_Request, self->m_Admission);
            net::post(self->m_Stream.get_executor(), [self, reply = std::move(reply)]() mutable {
                self->send(std::move(reply), self->m_KeepAlive);
            });
        });
    }

    // Runs on the session's loop, either directly from onHeader() or posted back by a worker.
    void onAdmitted(Admission admission) {
        if (!admission.m_Admitted) {
            // The body of a refused request is never read: the connection ends with the answer.
            const bool keep = m_Parser->is_done() && m_KeepAlive;
            return send(std::move(admission.m_Refusal), keep);
        }
        m_Admission = std::move(admission);
        // Without a body there is nothing to wait for, and onBody() is entered with an empty
        // error.
        if (m_Parser->is_done())
            return onBody({});
        // Replaces the header deadline by the one for the whole request. It is not renewed while
        // the body comes in.
        m_Stream.expires_at(m_RequestDeadline);
        if (m_ExpectsContinue) {
            // Sent only after admission, so a waiting client need not send the body of a refused
            // request. The handler holds the message because async_write() keeps just a reference
            // to it.
            auto going = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
            return http::async_write(m_Stream, *going,
                                     [self = shared_from_this(), going](beast::error_code ec, size_t) {
                                         if (ec)
                                             return self->close();
                                         self->readBody();
                                     });
        }
        readBody();
    }

    // Picks up where the parser stands: body bytes that came with the headers are taken from
    // m_Buffer first. The call ends when the body is complete or fails, for instance over
    // body_limit.
    void readBody() {
        http::async_read(m_Stream, m_Buffer, *m_Parser,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->onBody(ec); });
    }

    // Entered after a read, or straight from onAdmitted() when there is no body.
    void onBody(beast::error_code ec) {
        if (ec)
            return readFailed(ec, false);
        m_Request.m_Body = std::move(m_Parser->get().body());
        // Answers that need no store, such as content files, are made on the loop itself.
        if (!HttpRoutes::usesStore(m_Admission.m_Route))
            return send(m_Core.m_Routes.answer(m_Request, m_Admission), m_KeepAlive);
        m_Core.m_Workers.post([self = shared_from_this()] {
            HttpReply reply = self->m_Core.m_Routes.answer(self->m_Request, self->m_Admission);
            net::post(self->m_Stream.get_executor(), [self, reply = std::move(reply)]() mutable {
                self->send(std::move(reply), self->m_KeepAlive);
            });
        });
    }

    // A request that could not be read whole. After a time-out the stream is already closed.
    void readFailed(beast::error_code ec, bool inHeader) {
        // The peer went away or the operation was cancelled, so nobody is left to answer and
        // nothing is logged.
        if (ec == http::error::end_of_stream || ec == net::error::eof || ec == net::error::connection_reset ||
            ec == net::error::operation_aborted || ec == http::error::partial_message)
            return close();
        if (ec == beast::error::timeout) {
            if (inHeader && m_Buffer.size() == 0 && !m_Parser->got_some())
                return close();  // an idle connection: nothing to say
            m_Core.m_Log.note(inHeader ? "a request whose headers did not arrive in time closed"
                                       : "a request whose body did not arrive in time closed");
            return close();
        }
        if (ec == http::error::body_limit) {
            m_Core.m_Log.note("a request body over " + std::to_string(settings().m_BodyLimit) +
                              " bytes refused");
            // The rest of the body is still on its way, so the connection cannot be used for
            // another request.
            return send(faultReply(413, "PAYLOAD_TOO_LARGE", "request refused"), false);
        }
        // The buffer holds the header limit plus 8 KiB, so while headers are being read a full
        // buffer also means too many header bytes. During the body it says nothing about headers
        // and falls through to the 400.
        if (ec == http::error::header_limit || (inHeader && ec == http::error::buffer_overflow)) {
            m_Core.m_Log.note("a request whose headers exceed " + std::to_string(settings().m_HeaderBytes) +
                              " bytes refused");
            return send(faultReply(431, "INVALID_ARGUMENT", "request headers too large"), false);
        }
        m_Core.m_Log.note("a malformed request refused");
        send(faultReply(400, "INVALID", "request refused"), false);
    }

    // Also used before any request was parsed whole, so it relies on m_Parser and the settings,
    // not on m_Request.
    void send(HttpReply reply, bool keepAlive) {
        // m_Served grows only when the connection could stay open. With a limit of 3, the counts 1
        // and 2 keep it open and 3 closes it. A count above zero also gives the next readHeader()
        // its idle time.
        keepAlive = keepAlive && ++m_Served < settings().m_RequestsPerConnection;
        m_KeepAlive = keepAlive;
        // Answers an HTTP/1.0 request with 1.0 and everything else with 1.1; keep_alive() then
        // writes the Connection header that fits the version.
        const unsigned version = m_Parser && m_Parser->get().version() == 10 ? 10 : 11;
        if (reply.m_HasFile)
            return sendFile(std::move(reply), version);
        auto res = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(reply.m_Status), version);
        res->set(http::field::content_type, reply.m_ContentType);
        // set() replaces a field of the same name, so a route's own header wins over the content
        // type set above.
        for (const auto& [name, value] : reply.m_Headers)
            res->set(name, value);
        res->keep_alive(keepAlive);
        res->body() = std::move(reply.m_Body);
        // Sets Content-Length from the body, so it must come after the body is in place.
        res->prepare_payload();
        m_Stream.expires_after(std::chrono::seconds(settings().m_WriteSeconds));
        // The handler's copy of res keeps the message alive until the write has ended.
        http::async_write(m_Stream, *res,
                          [self = shared_from_this(), res](beast::error_code ec, size_t) { self->sent(ec); });
    }

    // Sends the header first and then the file in pieces, so a large file is never held in memory
    // whole. send() has already settled m_KeepAlive.
    void sendFile(HttpReply reply, unsigned version) {
        m_File = std::fopen(reply.m_File.m_Path.c_str(), "rb");
        if (!m_File || std::fseek(m_File, static_cast<long>(reply.m_File.m_Offset), SEEK_SET) != 0) {
            engine::logWarning("a content file could not be opened");
            if (m_File)
                std::fclose(m_File);
            // Cleared so that the destructor does not close the file a second time.
            m_File = nullptr;
            return send(faultReply(404, "NOT_FOUND", "no such content"), m_KeepAlive);
        }
        // A HEAD answer sends no bytes but still announces the full length below. For a part at
        // offset 100 with length 50, a GET sends 50 bytes and a HEAD none, both with
        // Content-Length 50.
        m_FileLeft = reply.m_HeadOnly ? 0 : reply.m_File.m_Length;
        m_FileResponse.emplace(static_cast<http::status>(reply.m_Status), version);
        auto& res = *m_FileResponse;
        res.set(http::field::content_type, reply.m_ContentType);
        for (const auto& [name, value] : reply.m_Headers)
            res.set(name, value);
        res.keep_alive(m_KeepAlive);
        res.content_length(reply.m_File.m_Length);
        // No data yet, but more says whether some will follow; sendFilePiece() fills the body in
        // before each write.
        res.body().data = nullptr;
        res.body().more = m_FileLeft > 0;
        // The serializer refers to the response, so m_FileResponse must stay in place until the
        // serializer is gone.
        m_FileSerializer.emplace(res);
        m_Stream.expires_after(std::chrono::seconds(settings().m_WriteSeconds));
        http::async_write_header(m_Stream, *m_FileSerializer,
                                 [self = shared_from_this()](beast::error_code ec, size_t) {
                                     if (ec)
                                         return self->fileDone(ec);
                                     self->sendFilePiece();
                                 });
    }

    void sendFilePiece() {
        if (m_FileLeft == 0)
            return fileDone({});
        if (m_Piece.empty())
            m_Piece.resize(kFILE_PIECE);
        // A part of 40,000 bytes goes out as 16,384, 16,384 and 7,232. A shorter read is fine too,
        // since m_FileLeft drops by what was really read.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(m_FileLeft, m_Piece.size()));
        const size_t got = std::fread(m_Piece.data(), 1, want, m_File);
        // The header has already promised a length, so the status can no longer change; closing
        // early is how the peer learns that the answer is incomplete. The destructor closes the
        // file.
        if (got == 0) {
            engine::logWarning("a content file ended before its length while being sent");
            return close();
        }
        m_FileLeft -= got;
        auto& body = m_FileResponse->body();
        body.data = m_Piece.data();
        body.size = got;
        // False with the last piece, which lets the serializer finish the message.
        body.more = m_FileLeft > 0;
        // Renewed for each piece: a big file may take long in all, as long as the peer keeps
        // taking it.
        m_Stream.expires_after(std::chrono::seconds(settings().m_WriteSeconds));
        http::async_write(m_Stream, *m_FileSerializer,
                          [self = shared_from_this()](beast::error_code ec, size_t) {
                              // This is how the serializer says that it has sent the piece and
                              // wants the next, so it is no failure.
                              if (ec == http::error::need_buffer)
                                  ec = {};
                              if (ec)
                                  return self->fileDone(ec);
                              self->sendFilePiece();
                          });
    }

    // Reached with the file open, after the last piece or a failed write. The serializer goes
    // before the response it refers to.
    void fileDone(beast::error_code ec) {
        std::fclose(m_File);
        m_File = nullptr;
        m_FileSerializer.reset();
        m_FileResponse.reset();
        // Swapping with an empty vector frees the memory, which clear() would not, so an idle
        // connection does not hold on to 16 KiB.
        std::vector<char>().swap(m_Piece);
        sent(ec);
    }

    // Every answer ends here, whether a plain body or a file. A failed write closes at once, since
    // the peer may have only part of the answer.
    void sent(beast::error_code ec) {
        if (ec == beast::error::timeout)
            m_Core.m_Log.note("an answer the peer did not take in time closed");
        if (ec)
            return close();
        if (!m_KeepAlive)
            return lingerThenClose();
        readHeader();
    }

    // Closing while the peer still sends (a refused body) would reset the connection and could destroy the
    // answer before the peer reads it: stop sending, take in and drop what still comes for a moment, then
    // close.
    void lingerThenClose() {
        beast::error_code ignored;
        m_Stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once for the whole phase and not renewed in lingerRead(), so a peer that keeps
        // sending is cut off after a second.
        m_Stream.expires_after(kLINGER);
        lingerRead();
    }

    void lingerRead() {
        // A fast sender reaches this cap before the time is up.
        if (m_Lingered >= kLINGER_BYTES)
            return close();
        // Reuses the file buffer as scratch space; what lands in it is not looked at.
        m_Piece.resize(kFILE_PIECE);
        m_Stream.async_read_some(net::buffer(m_Piece),
                                 [self = shared_from_this()](beast::error_code ec, size_t n) {
                                     // Ends here when the peer closes its side or the time runs
                                     // out.
                                     if (ec)
                                         return self->close();
                                     self->m_Lingered += n;
                                     self->lingerRead();
                                 });
    }

    void close() {
        // Errors are ignored, as the peer may have closed the connection already.
        beast::error_code ignored;
        m_Stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_Stream.close();
    }

    // The core must outlive every session: the destructor still calls its m_Limits.
    ServerCore& m_Core;
    beast::tcp_stream m_Stream;
    std::string m_Address;
    beast::flat_buffer m_Buffer;
    std::optional<http::request_parser<http::string_body>> m_Parser;
    HttpRequest m_Request;
    Admission m_Admission;
    Clock::time_point m_RequestDeadline;
    bool m_KeepAlive = false;
    bool m_ExpectsContinue = false;
    int m_Served = 0;
    std::FILE* m_File = nullptr;
    uint64_t m_FileLeft = 0;
    size_t m_Lingered = 0;
    std::vector<char> m_Piece;
    // Declared before the serializer, so it is destroyed after it.
    std::optional<http::response<http::buffer_body>> m_FileResponse;
    std::optional<http::response_serializer<http::buffer_body>> m_FileSerializer;
};

// Enough descriptors for the connection cap (the usual soft limit is 1,024).
void raiseDescriptorLimit(int connections) {
    // With 2,000 connections it wants 2,256; the extra 256 are for the other files and sockets of
    // the process. A soft limit that is already higher is left alone.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t wanted = static_cast<rlim_t>(connections) + 256;
    if (limit.rlim_cur >= wanted)
        return;
    // A process cannot normally go beyond its hard limit, so it takes what it can get. Falling
    // short is only a warning, and the server still starts.
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur < wanted)
        engine::logWarning("the descriptor limit is below the connection cap; connections may be refused");
}

}  // namespace

// m_Core comes first so that it is destroyed last, after the loops and the sessions in them. The
// acceptor and the timer come after the loops they run on, for the same reason.
struct HttpServer::Impl {
    ServerCore m_Core;
    std::vector<std::unique_ptr<net::io_context>> m_Loops;
    std::optional<tcp::acceptor> m_Acceptor;
    std::optional<net::steady_timer> m_RetryTimer;
    std::vector<std::thread> m_Threads;
    std::atomic<size_t> m_Next{0};
    int m_Port = 0;

    Impl(FunctionService& f, AuthService& a, HttpSettings s) : m_Core(f, a, std::move(s)) {}

    // Keeps one accept pending and renews it after each connection. New sockets go to the loops in
    // turn: with 4 loops, to 0, 1, 2, 3 and then 0 again.
    void accept() {
        net::io_context& loop = *m_Loops[m_Next++ % m_Loops.size()];
        m_Acceptor->async_accept(loop, [this](beast::error_code ec, tcp::socket socket) {
            // The acceptor is closing, so the chain of accepts ends here.
            if (ec == net::error::operation_aborted || !m_Acceptor->is_open())
                return;
            if (ec) {
                // Out of descriptors, most likely: wait a moment instead of spinning.
                m_Core.m_Log.note("cannot accept a connection: " + ec.message());
                // The pending accept is renewed by the timer instead, so there is still only one
                // at a time.
                m_RetryTimer->expires_after(kACCEPT_RETRY);
                m_RetryTimer->async_wait([this](beast::error_code wait) {
                    if (!wait)
                        accept();
                });
                return;
            }
            admit(std::move(socket));
            accept();
        });
    }

    // Each successful m_Limits.admit() is matched by the release in the session's destructor. A
    // refused connection took no place and creates no session.
    void admit(tcp::socket socket) {
        beast::error_code ec;
        const auto peer = socket.remote_endpoint(ec);
        // The peer is already gone; the socket closes as it goes out of scope.
        if (ec)
            return;
        std::string address = peer.address().to_string();
        if (!m_Core.m_Limits.admit(address)) {
            m_Core.m_Log.note("a connection over the connection caps closed");
            socket.close(ec);
            return;
        }
        // Answers are small: without this each one waits for the peer's delayed acknowledgement (~40 ms).
        socket.set_option(tcp::no_delay(true), ec);
        // Nothing here keeps the session: the read handler set up by start() becomes its owner.
        std::make_shared<Session>(std::move(socket), m_Core, std::move(address))->start();
    }
};

HttpServer::HttpServer(FunctionService& functions, AuthService& auth, HttpSettings settings)
    : m_Impl(std::make_unique<Impl>(functions, auth, std::move(settings))) {}

HttpServer::~HttpServer() {
    stop();
}

// Returns false when it cannot listen, with the loops and the acceptor taken down again. Threads
// start last, once the first accept is pending.
bool HttpServer::start() {
    Impl& impl = *m_Impl;
    const auto& s = impl.m_Core.m_Settings;
    raiseDescriptorLimit(s.m_Connections);
    // Without a setting, one loop per usable core up to 16, so 64 cores still give 16 loops.
    const int loops = s.m_IoThreads > 0 ? s.m_IoThreads : std::clamp(usableCores(), 1, 16);
    // The hint of 1 fits the one thread that runs each loop. For the same reason the completion
    // handlers of one connection never run at the same time.
    for (int i = 0; i < loops; ++i)
        impl.m_Loops.push_back(std::make_unique<net::io_context>(1));
    beast::error_code ec;
    // Takes a numeric address only; a host name is an error here.
    const auto address = net::ip::make_address(s.m_Host, ec);
    if (!ec) {
        impl.m_Acceptor.emplace(*impl.m_Loops[0]);
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(s.m_Port));
        impl.m_Acceptor->open(endpoint.protocol(), ec);
        // Each step runs only if the ones before it worked, so ec still holds the first failure
        // when it is reported below.
        if (!ec)
            impl.m_Acceptor->set_option(net::socket_base::reuse_address(true), ec);
        if (!ec)
            impl.m_Acceptor->bind(endpoint, ec);
        if (!ec)
            impl.m_Acceptor->listen(kLISTEN_BACKLOG, ec);
    }
    if (ec) {
        engine::logError("cannot listen on " + s.m_Host + ":" + std::to_string(s.m_Port) + ": " +
                         ec.message());
        // The acceptor belongs to the first loop and must go before it.
        impl.m_Acceptor.reset();
        impl.m_Loops.clear();
        return false;
    }
    // Asked from the socket, because with port 0 in the settings the system picks one.
    impl.m_Port = impl.m_Acceptor->local_endpoint().port();
    impl.m_RetryTimer.emplace(*impl.m_Loops[0]);
    impl.accept();
    // Each thread keeps a reference to its element, so m_Loops must not change while threads run.
    // The work guard keeps run() from returning while a loop has no connection.
    for (auto& loop : impl.m_Loops)
        impl.m_Threads.emplace_back([&loop] {
            auto work = net::make_work_guard(*loop);
            loop->run();
        });
    return true;
}

// 0 until start() has succeeded.
int HttpServer::port() const {
    return m_Impl->m_Port;
}

// A second call, or one after a failed start, finds no threads and returns. It must not be called
// from a loop's own thread, which would then join itself.
void HttpServer::stop() {
    if (!m_Impl || m_Impl->m_Threads.empty())
        return;
    for (auto& loop : m_Impl->m_Loops)
        loop->stop();
    for (auto& t : m_Impl->m_Threads)
        t.join();
    m_Impl->m_Threads.clear();
    // Worker jobs post to the loops, so the workers must be stopped before the loops are
    // destroyed. What they post by now is no longer run.
    m_Impl->m_Core.m_Workers.stop();
    m_Impl->m_RetryTimer.reset();
    m_Impl->m_Acceptor.reset();
    // Destroying the loops destroys the connections still waiting in them.
    m_Impl->m_Loops.clear();
}

}  // namespace backend
