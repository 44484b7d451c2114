#pragma once
// Runs web requests on one worker thread and hands each result to the main thread.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/net/web_request.h"

namespace engine::net {

// Runs a task on the main thread later (the frame loop's dispatch queue). Must be callable from any thread.
using PostToMain = std::function<void(std::function<void()>)>;
using WebCallback = std::function<void(const WebResponse&)>;

namespace detail {
struct Transfer;
}

// The requester's hold on one request. Dropping it (or cancel()) cancels the request: its callback will not
// run, even when the answer has already arrived but not yet been handed over. Main thread only.
class WebRequestHandle {
public:
    WebRequestHandle() = default;
    explicit WebRequestHandle(std::shared_ptr<detail::Transfer> transfer);
    ~WebRequestHandle();
    WebRequestHandle(WebRequestHandle&& other) noexcept;
    WebRequestHandle& operator=(WebRequestHandle&& other) noexcept;
    WebRequestHandle(const WebRequestHandle&) = delete;
    WebRequestHandle& operator=(const WebRequestHandle&) = delete;

    bool valid() const { return m_Transfer != nullptr; }
    // True once the result was handed to the main thread (the callback, when given, has run).
    bool isDone() const;
    // Download progress 0..1 (1 once done); 0 while the size is unknown.
    float progress() const;
    // The answer; meaningful once isDone().
    const WebResponse& response() const;
    void cancel();

private:
    std::shared_ptr<detail::Transfer> m_Transfer;
};

class WebClient {
public:
    struct Settings {
        double m_TimeoutSeconds = 30.0;
        std::size_t m_MaxBodyBytes = 256u * 1024u * 1024u;
        // How results reach the main thread: this function when given, else engine::MainThread::post (the
        // frame loop's dispatch queue); with m_DeliverOnPoll they wait for poll() instead.
        PostToMain m_PostToMain;
        bool m_DeliverOnPoll = false;
        long m_MaxRedirects = 5;
        long m_MaxConnectionsPerHost = 6;  // further requests to that host wait for a free connection
    };

    WebClient();
    explicit WebClient(Settings settings);
    ~WebClient();  // cancels what is still running (those callbacks never run) and joins the worker
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    [[nodiscard]] WebRequestHandle send(WebRequest request, WebCallback onDone = {});
    // With m_DeliverOnPoll: hands finished results to their requesters (main thread, once per frame).
    // Returns how many were handed over.
    int poll();

    const Settings& settings() const { return m_Settings; }

    struct Worker;

private:
    Settings m_Settings;
    std::shared_ptr<Worker> m_Worker;
};

}  // namespace engine::net
