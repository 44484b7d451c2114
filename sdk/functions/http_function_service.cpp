/*
 * Sends named function calls to the server as JSON posts and turns the answers into
 * FunctionResults. A call passes from start() through withToken() to send(), and its web answer
 * reaches answered(), which either goes back to withToken() for one retry or ends the call in
 * finish(). m_Pending owns the calls in flight, and the callbacks hold weak pointers, so an answer
 * for a dropped call or a destroyed service is ignored. All calls share one device session, taken
 * from the latest answer that carried one.
 */
#include "sdk/functions/http_function_service.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/net/web_client.h"
#include "sdk/functions/service_error.h"

namespace sdk {

using engine::json::Value;
using engine::net::WebRequest;
using engine::net::WebResponse;

namespace {

constexpr const char* kSESSION_HEADER = "X-Device-Session";

// The name is put into the URL path without escaping, so only 1 to 64 letters, digits and
// underscores pass: "save_2" is accepted, "a/b" is not. The cast is needed because isalnum is
// undefined for negative char values.
bool validName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

}  // namespace

// Held by shared_ptr so that callbacks can take a weak pointer to it and notice when the service
// is gone.
struct HttpFunctionService::Impl : std::enable_shared_from_this<Impl> {
    engine::net::WebClient& m_Client;
    IdTokenSource* m_Tokens;
    Settings m_Settings;
    std::string m_DeviceSession;

    struct Pending;
    std::vector<std::shared_ptr<Pending>> m_Pending;  // calls in flight; dropping one cancels its request

    Impl(engine::net::WebClient& client, IdTokenSource* tokens, Settings settings)
        : m_Client(client), m_Tokens(tokens), m_Settings(std::move(settings)) {
        if (!m_Settings.m_Clock) {
            m_Settings.m_Clock = [] { return std::chrono::steady_clock::now(); };
        }
        // send() appends "/functions/", so all trailing slashes are removed to avoid a doubled
        // one.
        while (!m_Settings.m_BaseUrl.empty() && m_Settings.m_BaseUrl.back() == '/') {
            m_Settings.m_BaseUrl.pop_back();
        }
    }

    // One call in flight: its state, the request body, the deadline and the web request currently running.
    struct Pending {
        std::shared_ptr<FunctionCallState> m_State;
        std::string m_Name;
        std::string m_Body;
        std::chrono::steady_clock::time_point m_Deadline;
        engine::net::WebRequestHandle m_Request;
        bool m_Retried = false;
    };

    FunctionCall start(std::string_view name, Value argument, FunctionCallback done) {
        auto state = std::make_shared<FunctionCallState>();
        state->m_Callback = std::move(done);
        FunctionCall handle(state);
        if (!validName(name)) {
            // This runs the callback before call() has returned, so the caller does not have the
            // handle yet.
            state->complete({true, {}, {"invalid function name"}});
            return handle;
        }
        auto pending = std::make_shared<Pending>();
        pending->m_State = state;
        pending->m_Name = std::string(name);
        Value body = Value::object();
        body["data"] = std::move(argument);
        pending->m_Body = engine::json::dump(body);
        // One deadline covers the token fetch, the request and a retry together. The default 30.0
        // seconds becomes 30000 ms, and fractions of a millisecond are cut off.
        pending->m_Deadline =
            m_Settings.m_Clock() +
            std::chrono::milliseconds(static_cast<long long>(m_Settings.m_TimeoutSeconds * 1000.0));
        m_Pending.push_back(pending);
        // Cancelling drops the running request, which drops its callback.
        std::weak_ptr<Impl> weakSelf = weak_from_this();
        // A strong pointer here would form a cycle, since the pending call owns the state and the
        // state owns m_OnCancel, and neither would be freed by a dropped handle.
        std::weak_ptr<Pending> weakPending = pending;
        state->m_OnCancel = [weakSelf, weakPending] {
            auto self = weakSelf.lock();
            auto pending = weakPending.lock();
            if (self && pending) {
                self->forget(pending);
            }
        };
        // Must come after the call is in m_Pending and m_OnCancel is set, because the token source
        // may answer at once and the request then starts inside this line.
        withToken(pending, false);
        return handle;
    }

    void withToken(const std::shared_ptr<Pending>& pending, bool forceRefresh) {
        if (m_Tokens == nullptr) {
            send(pending, {});
            return;
        }
        std::weak_ptr<Impl> weakSelf = weak_from_this();
        std::weak_ptr<Pending> weakPending = pending;
        m_Tokens->fetchIdToken(forceRefresh, [weakSelf, weakPending](std::string token) {
            auto self = weakSelf.lock();
            auto pending = weakPending.lock();
            // The token may arrive after the caller has dropped the handle, and then no request
            // must be sent.
            if (self && pending && !pending->m_State->m_Cancelled) {
                self->send(pending, std::move(token));
            }
        });
    }

    // Drops a call: its running request is cancelled with it.
    void forget(const std::shared_ptr<Pending>& pending) {
        m_Pending.erase(std::remove(m_Pending.begin(), m_Pending.end(), pending), m_Pending.end());
    }

    void finish(const std::shared_ptr<Pending>& pending, FunctionResult result) {
        // Holds the call while it leaves m_Pending. It is removed before complete() runs the
        // caller's callback, so that callback can start or cancel other calls without meeting this
        // one in the list.
        auto keep = pending;
        forget(pending);
        keep->m_State->complete(std::move(result));
    }

    void fail(const std::shared_ptr<Pending>& pending, std::vector<std::string> errors) {
        finish(pending, {true, {}, std::move(errors)});
    }

    void send(const std::shared_ptr<Pending>& pending, std::string token) {
        // Only the time left is given to the request. If a 30 second call spent 12 seconds before
        // its retry, the retry gets 18, and with nothing left the call fails without being sent.
        const auto remaining = pending->m_Deadline - m_Settings.m_Clock();
        const double seconds = std::chrono::duration<double>(remaining).count();
        if (seconds <= 0.0) {
            fail(pending, {"DEADLINE_EXCEEDED: the call of " + pending->m_Name + " timed out"});
            return;
        }
        WebRequest request =
            WebRequest::postJson(m_Settings.m_BaseUrl + "/functions/" + pending->m_Name, pending->m_Body)
                .timeout(seconds);
        const bool hadToken = !token.empty();
        if (hadToken) {
            request.header("Authorization", "Bearer " + token);
        }
        if (!m_DeviceSession.empty()) {
            request.header(kSESSION_HEADER, m_DeviceSession);
        }
        std::weak_ptr<Impl> weakSelf = weak_from_this();
        std::weak_ptr<Pending> weakPending = pending;
        pending->m_Request =
            m_Client.send(std::move(request), [weakSelf, weakPending, hadToken](const WebResponse& r) {
                auto self = weakSelf.lock();
                auto pending = weakPending.lock();
                if (self && pending) {
                    self->answered(pending, r, hadToken);
                }
            });
    }

    void answered(const std::shared_ptr<Pending>& pending, const WebResponse& response, bool hadToken) {
        // Read before the status is checked, so a failed answer can update the session too. An
        // answer without the header leaves the stored one as it is.
        if (auto session = response.header(kSESSION_HEADER); !session.empty()) {
            m_DeviceSession = session;
        }
        // An expired or revoked token: renew it once and try again.
        if (response.m_Status == 401 && hadToken && !pending->m_Retried && m_Tokens != nullptr) {
            // Set before the renewal so that a second 401 falls through to the failure below
            // instead of looping.
            pending->m_Retried = true;
            withToken(pending, true);
            return;
        }
        if (!response.ok()) {
            fail(pending, serviceErrors(response, "call of " + pending->m_Name));
            return;
        }
        // The result must be a string: {"result": "ok"} finishes with ok, while {"result": 5} or a
        // body that does not parse is a fault.
        auto answer = engine::json::parse(response.text(), "function answer");
        if (!answer || !answer->is_object() || !answer->contains("result") ||
            !(*answer)["result"].is_string()) {
            fail(pending, {"INTERNAL: the answer of " + pending->m_Name + " carries no result text"});
            return;
        }
        finish(pending, {false, (*answer)["result"].get<std::string>(), {}});
    }
};

HttpFunctionService::HttpFunctionService(engine::net::WebClient& client, IdTokenSource* tokens,
                                         Settings settings)
    : m_Impl(std::make_shared<Impl>(client, tokens, std::move(settings))) {}

// Releasing the Impl drops m_Pending, so calls still in flight are abandoned and their callbacks
// do not run.
HttpFunctionService::~HttpFunctionService() = default;

FunctionCall HttpFunctionService::call(std::string_view name, std::string argument, FunctionCallback done) {
    return m_Impl->start(name, Value(std::move(argument)), std::move(done));
}

FunctionCall HttpFunctionService::call(std::string_view name, const StringMap& argument,
                                       FunctionCallback done) {
    // Builds a JSON object of strings, so an argument with id set to 7 is posted as {"data":
    // {"id": "7"}}.
    Value object = Value::object();
    for (const auto& [key, value] : argument) {
        object[key] = value;
    }
    return m_Impl->start(name, std::move(object), std::move(done));
}

const std::string& HttpFunctionService::deviceSession() const {
    return m_Impl->m_DeviceSession;
}

void HttpFunctionService::clearDeviceSession() {
    m_Impl->m_DeviceSession.clear();
}

}  // namespace sdk
