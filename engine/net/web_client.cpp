/*
 * Runs web requests through a libcurl multi handle on one worker thread and hands each result to
 * the main thread. WebClient::send queues a Transfer; the worker loop sets it up in prepare,
 * drives it, turns curl's result into a WebResponse in finish, and deliver queues a task that runs
 * the callback. The Transfer is shared by the requester's handle, the worker and that task, so it
 * lives until the last of them lets go. The worker owns the response until the task runs, and
 * cancelling sets an atomic flag that both the worker and the task check.
 */
#include "engine/net/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/outside_work.h"

namespace engine::net {

namespace detail {

// State of one request. Curl keeps raw pointers into this object (callback data, error buffer,
// post body), so it must stay at one address and outlive its easy handle.
struct Transfer {
    WebRequest m_Request;
    WebCallback m_OnDone;
    std::atomic<bool> m_Cancelled{false};
    std::atomic<float> m_Progress{0.0f};
    bool m_Done = false;            // main thread only
    OutsideWork::Ticket m_Running;  // held from send until the result is handed over (or the transfer dies)
    WebResponse m_Response;         // worker until handed over, main thread afterwards

    // Worker thread only.
    CURL* m_Easy = nullptr;
    curl_slist* m_HeaderList = nullptr;
    // Curl reads the post body in place without copying it, so the encoded form has to stay here
    // until the transfer ends.
    std::string m_FormBody;
    std::size_t m_MaxBody = 0;
    // Set by writeBody and onProgress before they abort. Curl then reports just a write error or
    // an aborted callback, and finish needs this flag to tell the caller the real reason.
    bool m_TooLarge = false;
    char m_ErrorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the header list. It must already be
    // out of the multi handle, which holds because m_Active keeps a reference for as long as it is
    // in. Both pointers are null if the transfer was never prepared.
    ~Transfer() {
        if (m_Easy != nullptr) {
            curl_easy_cleanup(m_Easy);
        }
        if (m_HeaderList != nullptr) {
            curl_slist_free_all(m_HeaderList);
        }
    }
};

}  // namespace detail

using detail::Transfer;

namespace {

// Shared by the Workers of the process, so that several clients initialise libcurl a single time,
// even when built at once on different threads.
std::once_flag g_CurlInit;

// Checks the size before appending, so the body never grows past m_MaxBody. With a limit of 1000
// and 900 bytes stored, a piece of 200 is refused whole. This also covers answers that announce no
// length.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->m_Response.m_Body.size() + bytes > transfer->m_MaxBody) {
        transfer->m_TooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    transfer->m_Response.m_Body.append(data, bytes);
    return bytes;
}

// Curl calls this once per header line, status lines included. "Content-Type: text/html\r\n" is
// stored as "Content-Type" and "text/html"; a line without a colon, such as the blank one that
// ends the headers, is skipped. Returning anything but the full byte count would abort the
// transfer.
size_t readHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    if (line.starts_with("HTTP/")) {
        transfer->m_Response.m_Headers.clear();  // a new answer (after a redirect or 100 Continue)
        return bytes;
    }
    const auto colon = line.find(':');
    if (colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
            value.remove_prefix(1);
        }
        transfer->m_Response.m_Headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return bytes;
}

// A nonzero return makes curl abort, which is how a cancel stops a running download. The total is
// 0 while the size is unknown, and the progress then stays as it was; 50 of 200 bytes gives 0.25.
int onProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->m_Cancelled.load()) {
        return 1;
    }
    if (downloadTotal > 0 && static_cast<std::size_t>(downloadTotal) > transfer->m_MaxBody) {
        transfer->m_TooLarge = true;
        return 1;
    }
    if (downloadTotal > 0) {
        const float fraction =
            static_cast<float>(static_cast<double>(downloadNow) / static_cast<double>(downloadTotal));
        transfer->m_Progress.store(std::clamp(fraction, 0.0f, 1.0f));
    }
    return 0;
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Header names are compared without regard to case. The casts matter because std::tolower is
// undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Builds a form body: the fields ("a b", "1&2") and ("c", "") become "a%20b=1%262&c=". Escaping
// keeps '&' and '=' inside a key or value from being read as separators. The strings come from
// curl and must go back through curl_free.
std::string urlEncode(CURL* easy, const HeaderList& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        char* k = curl_easy_escape(easy, key.c_str(), static_cast<int>(key.size()));
        char* v = curl_easy_escape(easy, value.c_str(), static_cast<int>(value.size()));
        if (!out.empty()) {
            out += '&';
        }
        out += k != nullptr ? k : "";
        out += '=';
        out += v != nullptr ? v : "";
        curl_free(k);
        curl_free(v);
    }
    return out;
}

}  // namespace

// m_Mutex guards m_Incoming, m_Ready and m_Stop, which the worker shares with callers. The multi
// handle is driven by the worker thread alone, apart from wakeups, until the destructor has joined
// it.
struct WebClient::Worker {
    Settings m_Settings;
    CURLM* m_Multi = nullptr;
    std::mutex m_Mutex;
    std::vector<std::shared_ptr<Transfer>> m_Incoming;
    std::deque<std::function<void()>> m_Ready;
    bool m_Stop = false;
    std::vector<std::shared_ptr<Transfer>> m_Active;  // worker thread only
    std::thread m_Thread;

    explicit Worker(Settings settings) : m_Settings(std::move(settings)) {
        std::call_once(g_CurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_Multi = curl_multi_init();
        curl_multi_setopt(m_Multi, CURLMOPT_MAX_HOST_CONNECTIONS, m_Settings.m_MaxConnectionsPerHost);
        // Started last, because run uses the multi handle and the settings at once.
        m_Thread = std::thread([this] { run(); });
    }

    // Joins before touching m_Active and m_Incoming, so neither needs the lock afterwards. Easy
    // handles are removed before the multi handle is cleaned up, and the cancel flags keep
    // callbacks of unfinished transfers from running.
    ~Worker() {
        {
            std::lock_guard lock(m_Mutex);
            m_Stop = true;
        }
        curl_multi_wakeup(m_Multi);
        m_Thread.join();
        for (auto& transfer : m_Active) {
            transfer->m_Cancelled = true;
            curl_multi_remove_handle(m_Multi, transfer->m_Easy);
        }
        m_Active.clear();
        for (auto& transfer : m_Incoming) {
            transfer->m_Cancelled = true;
        }
        curl_multi_cleanup(m_Multi);
    }

    void submit(std::shared_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(m_Mutex);
            m_Incoming.push_back(std::move(transfer));
        }
        // A wakeup sent while the worker is not polling makes its next poll return at once, so a
        // request added between two polls is not left waiting.
        curl_multi_wakeup(m_Multi);
    }

    // Queues the handover by one of three routes. The task holds the transfer and nothing of the
    // Worker, so a task already posted can still run after the client is gone. The cancel flag is
    // tested inside the task, on the thread where cancel() is called, so a cancel made before the
    // handover still wins.
    void deliver(std::shared_ptr<Transfer> transfer) {
        auto task = [transfer] {
            if (transfer->m_Cancelled.load()) {
                return;
            }
            // Set before the callback so that isDone() and response() already work inside it, and
            // so that dropping the handle there no longer counts as a cancel.
            transfer->m_Done = true;
            if (transfer->m_OnDone) {
                // Moved out so that whatever the callback captured is freed right after the call,
                // not when the last handle goes away.
                auto callback = std::move(transfer->m_OnDone);
                callback(transfer->m_Response);
            }
        };
        if (m_Settings.m_DeliverOnPoll) {
            std::lock_guard lock(m_Mutex);
            m_Ready.push_back(std::move(task));
        } else if (m_Settings.m_PostToMain) {
            m_Settings.m_PostToMain(std::move(task));
        } else {
            MainThread::post(std::move(task));
        }
        // Comes after the task is queued, so the ticket is held until the result is on its way.
        transfer->m_Running.release();
    }

    void fail(const std::shared_ptr<Transfer>& transfer, WebError kind, std::string text) {
        transfer->m_Response.m_ErrorKind = kind;
        transfer->m_Response.m_Error = std::move(text);
        deliver(transfer);
    }

    // Returns false (and reports the failure) when the request cannot be started.
    bool prepare(const std::shared_ptr<Transfer>& transfer) {
        const WebRequest& request = transfer->m_Request;
        for (const auto& [name, value] : request.m_Headers) {
            // A line break would end the header early and turn the rest into another header line;
            // a colon in the name would shift where the value begins.
            if (name.empty() || hasLineBreak(name) || hasLineBreak(value) ||
                name.find(':') != std::string::npos) {
                fail(transfer, WebError::Transport, "invalid request header");
                return false;
            }
        }
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            fail(transfer, WebError::Transport, "could not create a transfer");
            return false;
        }
        transfer->m_Easy = easy;
        // Zero or less in the request means the client's setting applies; the body limit below
        // follows the same pattern.
        const double timeout =
            request.m_TimeoutSeconds > 0 ? request.m_TimeoutSeconds : m_Settings.m_TimeoutSeconds;
        transfer->m_MaxBody = request.m_MaxBodyBytes > 0 ? request.m_MaxBodyBytes : m_Settings.m_MaxBodyBytes;

        curl_easy_setopt(easy, CURLOPT_URL, request.m_Url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Narrower than the line above: a request may name a file URL itself, but a redirect
        // cannot lead to one.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, m_Settings.m_MaxRedirects);
        // Keeps curl from using signals for timeouts, which do not work well with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->m_ErrorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &readHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        // With both values set, the transfer may take as long as it likes while data keeps
        // flowing, so the total timeout is turned off. The seconds are cut to whole ones, at least
        // 1: 0.5 becomes 1 and 2.9 becomes 2. They also limit the connection phase.
        if (request.m_LowSpeedBytesPerSecond > 0 && request.m_LowSpeedSeconds > 0) {
            const long seconds = std::max(1L, static_cast<long>(request.m_LowSpeedSeconds));
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 0L);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                             static_cast<long>(request.m_LowSpeedBytesPerSecond));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
        } else {
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000.0));
        }
        // Stops early when the announced length is already too large; writeBody enforces the same
        // limit on the bytes that arrive.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->m_MaxBody));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

        bool hasContentType = false;
        for (const auto& [name, value] : request.m_Headers) {
            hasContentType = hasContentType || sameName(name, "Content-Type");
            transfer->m_HeaderList = curl_slist_append(transfer->m_HeaderList, (name + ": " + value).c_str());
        }
        // A name with nothing after the colon removes curl's own header, so larger posts do not
        // wait for a 100 Continue answer.
        transfer->m_HeaderList = curl_slist_append(transfer->m_HeaderList, "Expect:");
        if (request.m_RangeFrom > 0) {
            // A range of an encoded body would count encoded bytes: ask for the plain one.
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, nullptr);
            transfer->m_HeaderList =
                curl_slist_append(transfer->m_HeaderList,
                                  ("Range: bytes=" + std::to_string(request.m_RangeFrom) + "-").c_str());
        }
        if (request.isFormPost()) {
            transfer->m_FormBody = urlEncode(easy, request.m_FormFields);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->m_FormBody.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->m_FormBody.c_str());
        } else if (request.m_HasBody) {
            if (!hasContentType) {
                transfer->m_HeaderList =
                    curl_slist_append(transfer->m_HeaderList, "Content-Type: application/json");
            }
            // The explicit size lets the body contain zero bytes. The pointer goes into m_Request,
            // which the transfer keeps unchanged while curl reads it.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.m_Body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.m_Body.data());
        }
        // Set after the last append, since appending to an empty list is what creates its head.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->m_HeaderList);
        return true;
    }

    // Turns curl's result into the response and delivers it. Status 400 and above is an error
    // although the transfer worked, and its body is kept. A file URL has no HTTP status, so it
    // ends as a success with status 0.
    void finish(const std::shared_ptr<Transfer>& transfer, CURLcode code) {
        WebResponse& response = transfer->m_Response;
        curl_easy_getinfo(transfer->m_Easy, CURLINFO_RESPONSE_CODE, &response.m_Status);
        if (code == CURLE_OK) {
            if (response.m_Status >= 400) {
                response.m_ErrorKind = WebError::Http;
                response.m_Error = "HTTP status " + std::to_string(response.m_Status);
            } else {
                transfer->m_Progress = 1.0f;
            }
        } else if (transfer->m_TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            // Tested ahead of the other failures because an abort from a callback carries a
            // generic code. The partial body is dropped and its memory given back; the timeout and
            // transport cases leave theirs in place.
            response.m_ErrorKind = WebError::TooLarge;
            response.m_Error = "response body larger than " + std::to_string(transfer->m_MaxBody) + " bytes";
            response.m_Body.clear();
            response.m_Body.shrink_to_fit();
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            response.m_ErrorKind = WebError::Timeout;
            response.m_Error = "timed out";
        } else {
            response.m_ErrorKind = WebError::Transport;
            // The buffer holds the more detailed text when curl wrote one; the generic text for
            // the code is the fallback.
            response.m_Error = transfer->m_ErrorBuffer[0] != '\0' ? std::string(transfer->m_ErrorBuffer)
                                                                  : std::string(curl_easy_strerror(code));
            if (response.m_Error.empty()) {
                response.m_Error = "transfer failed";
            }
        }
        deliver(transfer);
    }

    // Takes the transfer out of curl and out of m_Active. Callers pass a reference to their own
    // copy, not to an element of m_Active, as the erase would change or destroy that element.
    void release(const std::shared_ptr<Transfer>& transfer) {
        curl_multi_remove_handle(m_Multi, transfer->m_Easy);
        m_Active.erase(std::remove(m_Active.begin(), m_Active.end(), transfer), m_Active.end());
    }

    // Each round takes in new requests, drops cancelled ones, drives the rest and then sleeps in
    // curl. On stop it returns with m_Active still filled, and the destructor cleans up.
    void run() {
        while (true) {
            std::vector<std::shared_ptr<Transfer>> incoming;
            {
                std::lock_guard lock(m_Mutex);
                if (m_Stop) {
                    return;
                }
                // Swapped out so the lock is released before prepare runs: a failing prepare calls
                // deliver, which may take the same mutex and would deadlock.
                incoming.swap(m_Incoming);
            }
            for (auto& transfer : incoming) {
                if (transfer->m_Cancelled.load() || !prepare(transfer)) {
                    continue;
                }
                curl_multi_add_handle(m_Multi, transfer->m_Easy);
                m_Active.push_back(transfer);
            }
            // Loops over a copy because release erases from m_Active.
            for (auto active = m_Active; auto& transfer : active) {
                if (transfer->m_Cancelled.load()) {
                    release(transfer);
                }
            }
            // Finishing a transfer can free a connection for one that waits: perform again before sleeping.
            bool finished = true;
            while (finished) {
                finished = false;
                int running = 0;
                curl_multi_perform(m_Multi, &running);
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(m_Multi, &left)) {
                    if (message->msg != CURLMSG_DONE) {
                        continue;
                    }
                    auto found = std::find_if(m_Active.begin(), m_Active.end(), [&](const auto& t) {
                        return t->m_Easy == message->easy_handle;
                    });
                    if (found == m_Active.end()) {
                        continue;
                    }
                    // The copy keeps the transfer alive once release has erased it from the list.
                    // The result code is read before release too, because removing the handle
                    // invalidates the message.
                    std::shared_ptr<Transfer> transfer = *found;
                    const CURLcode code = message->data.result;
                    release(transfer);
                    finished = true;
                    if (!transfer->m_Cancelled.load()) {
                        finish(transfer, code);
                    }
                }
            }
            // Returns early on network activity or a wakeup. cancel() sends no wakeup, so the 50
            // ms limit bounds how long an idle transfer waits here before its flag is seen.
            curl_multi_poll(m_Multi, nullptr, 0, 50, nullptr);
        }
    }
};

WebRequestHandle::WebRequestHandle(std::shared_ptr<Transfer> transfer) : m_Transfer(std::move(transfer)) {}

WebRequestHandle::~WebRequestHandle() {
    cancel();
}

WebRequestHandle::WebRequestHandle(WebRequestHandle&& other) noexcept
    : m_Transfer(std::move(other.m_Transfer)) {}

// The request held so far is cancelled before the new one is taken over, so reusing a handle for a
// new send drops the old callback.
WebRequestHandle& WebRequestHandle::operator=(WebRequestHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        m_Transfer = std::move(other.m_Transfer);
    }
    return *this;
}

bool WebRequestHandle::isDone() const {
    return m_Transfer != nullptr && m_Transfer->m_Done;
}

float WebRequestHandle::progress() const {
    return m_Transfer != nullptr ? m_Transfer->m_Progress.load() : 0.0f;
}

// Until the handover the worker may still be writing m_Response, so a fixed placeholder is
// returned instead. A reference to the real response stays valid only while something holds the
// transfer.
const WebResponse& WebRequestHandle::response() const {
    static const WebResponse kNONE{WebError::Transport, "no request", 0, {}, {}};
    static const WebResponse kPENDING{WebError::Transport, "not finished", 0, {}, {}};
    if (m_Transfer == nullptr) {
        return kNONE;
    }
    return m_Transfer->m_Done ? m_Transfer->m_Response : kPENDING;
}

// Once done, the flag is left alone and just the reference is dropped. Calling it again does
// nothing, as the handle is empty by then.
void WebRequestHandle::cancel() {
    if (m_Transfer != nullptr) {
        if (!m_Transfer->m_Done) {
            m_Transfer->m_Cancelled = true;
        }
        m_Transfer.reset();
    }
}

WebClient::WebClient() : WebClient(Settings{}) {}

WebClient::WebClient(Settings settings)
    : m_Settings(settings), m_Worker(std::make_shared<Worker>(std::move(settings))) {}

WebClient::~WebClient() = default;

// The request and callback are stored before submit, because the worker can start on the transfer
// at once. A returned handle that is not kept cancels the request as it is destroyed.
WebRequestHandle WebClient::send(WebRequest request, WebCallback onDone) {
    auto transfer = std::make_shared<Transfer>();
    transfer->m_Request = std::move(request);
    transfer->m_OnDone = std::move(onDone);
    m_Worker->submit(transfer);
    return WebRequestHandle(std::move(transfer));
}

int WebClient::poll() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(m_Worker->m_Mutex);
        // Taken out under the lock and run without it, so a callback may call send or poll itself.
        // Results that become ready meanwhile wait for the next poll.
        ready.swap(m_Worker->m_Ready);
    }
    for (auto& task : ready) {
        task();
    }
    return static_cast<int>(ready.size());
}

}  // namespace engine::net
