/*
 * Lets a test play the server: each call is stored with its arguments and stays open until the
 * test completes or fails it by its index, so answers can come late or out of order.
 */
#pragma once
// A function service whose calls wait until the test answers them.
#include <memory>
#include <string>
#include <vector>

#include "sdk/functions/function_service.h"

class ScriptedFunctions : public sdk::FunctionService {
public:
    struct Call {
        std::string m_Name;
        std::string m_Argument;  // the string argument
        sdk::StringMap m_Map;    // the dictionary argument
        std::shared_ptr<sdk::FunctionCallState> m_State;
    };

    sdk::FunctionCall call(std::string_view name, std::string argument, sdk::FunctionCallback done) override {
        return add({std::string(name), std::move(argument), {}, nullptr}, std::move(done));
    }
    sdk::FunctionCall call(std::string_view name, const sdk::StringMap& argument,
                           sdk::FunctionCallback done) override {
        return add({std::string(name), {}, argument, nullptr}, std::move(done));
    }

    // The index counts calls from 0 in the order they were made; at() throws when that call has
    // not happened.
    void answer(std::size_t index, std::string text) {
        m_Calls.at(index).m_State->complete({false, std::move(text), {}});
    }
    void fail(std::size_t index, std::vector<std::string> errors) {
        m_Calls.at(index).m_State->complete({true, {}, std::move(errors)});
    }
    bool cancelled(std::size_t index) const { return m_Calls.at(index).m_State->m_Cancelled; }

    std::vector<Call> m_Calls;

private:
    sdk::FunctionCall add(Call call, sdk::FunctionCallback done) {
        call.m_State = std::make_shared<sdk::FunctionCallState>();
        call.m_State->m_Callback = std::move(done);
        // The stored call and the returned handle share one state, so a cancel made through the
        // handle shows in cancelled(), and answer() reaches the caller's callback.
        auto state = call.m_State;
        m_Calls.push_back(std::move(call));
        return sdk::FunctionCall(state);
    }
};
