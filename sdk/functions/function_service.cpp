/*
 * Ends a call in one of two ways, completion or cancellation, through the state shared by its
 * handle and the service. Whichever comes first blocks the other.
 */
#include "sdk/functions/function_service.h"

namespace sdk {

void FunctionCallState::complete(FunctionResult result) {
    if (m_Done || m_Cancelled) {
        return;
    }
    m_Done = true;
    m_OnCancel = nullptr;
    m_Result = std::move(result);
    if (m_Callback) {
        auto callback = std::move(m_Callback);
        callback(m_Result);
    }
}

FunctionCall& FunctionCall::operator=(FunctionCall&& other) noexcept {
    if (this != &other) {
        cancel();
        m_State = std::move(other.m_State);
    }
    return *this;
}

const FunctionResult& FunctionCall::result() const {
    // Pending, cancelled and empty handles share this faulted placeholder, so check isDone()
    // before treating a fault as real.
    static const FunctionResult kNONE{true, {}, {"the call has not finished"}};
    return isDone() ? m_State->m_Result : kNONE;
}

void FunctionCall::cancel() {
    if (m_State == nullptr) {
        return;
    }
    // Emptying the handle first makes a nested cancel() harmless, and the local keeps the state
    // alive while onCancel runs.
    auto state = std::move(m_State);
    if (!state->m_Done && !state->m_Cancelled) {
        state->m_Cancelled = true;
        state->m_Callback = nullptr;
        if (auto onCancel = std::move(state->m_OnCancel)) {
            onCancel();
        }
    }
}

}  // namespace sdk
