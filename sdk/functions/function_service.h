#pragma once
// The hosted function service: call a named server function with one argument, asynchronously.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct FunctionResult {
    bool m_Faulted = false;
    std::string m_Data;                 // the answer text (when not faulted)
    std::vector<std::string> m_Errors;  // one message per failure cause (when faulted)
};

using FunctionCallback = std::function<void(const FunctionResult&)>;
using StringMap = std::map<std::string, std::string>;

// Shared between a call's handle and the implementation that completes it. Main thread only.
struct FunctionCallState {
    FunctionCallback m_Callback;
    FunctionResult m_Result;
    bool m_Done = false;
    bool m_Cancelled = false;
    std::function<void()> m_OnCancel;  // set by the implementation: stop what is running

    // Stores the result and runs the callback once; nothing after a cancel or a first completion.
    void complete(FunctionResult result);
};

// The caller's hold on one call. Dropping it cancels the call: its callback will not run.
class FunctionCall {
public:
    FunctionCall() = default;
    explicit FunctionCall(std::shared_ptr<FunctionCallState> state) : m_State(std::move(state)) {}
    ~FunctionCall() { cancel(); }
    FunctionCall(FunctionCall&& other) noexcept = default;
    FunctionCall& operator=(FunctionCall&& other) noexcept;
    FunctionCall(const FunctionCall&) = delete;
    FunctionCall& operator=(const FunctionCall&) = delete;

    bool valid() const { return m_State != nullptr; }
    bool isDone() const { return m_State != nullptr && m_State->m_Done; }
    const FunctionResult& result() const;
    void cancel();

private:
    std::shared_ptr<FunctionCallState> m_State;
};

class FunctionService {
public:
    virtual ~FunctionService() = default;
    // `argument` is passed as one string ("" when there is none).
    [[nodiscard]] virtual FunctionCall call(std::string_view name, std::string argument,
                                            FunctionCallback done = {}) = 0;
    // The argument is a string-keyed dictionary.
    [[nodiscard]] virtual FunctionCall call(std::string_view name, const StringMap& argument,
                                            FunctionCallback done = {}) = 0;
};

// Supplies the bearer token of the signed-in user. The callback runs on the main thread (possibly at once)
// with the token, or "" when nobody is signed in or the token could not be renewed.
class IdTokenSource {
public:
    virtual ~IdTokenSource() = default;
    virtual void fetchIdToken(bool forceRefresh, std::function<void(std::string)> done) = 0;
};

}  // namespace sdk
