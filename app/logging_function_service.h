#pragma once
// Passes every call to the real function service and notes it in the event log: sent with its function and
// API type, answered with its error code (0 when the answer carries none) or as faulted.
#include "sdk/functions/function_service.h"

class LoggingFunctionService : public sdk::FunctionService {
public:
    explicit LoggingFunctionService(sdk::FunctionService& inner) : m_Inner(inner) {}
    sdk::FunctionCall call(std::string_view name, std::string argument,
                           sdk::FunctionCallback done = {}) override;
    sdk::FunctionCall call(std::string_view name, const sdk::StringMap& argument,
                           sdk::FunctionCallback done = {}) override;

private:
    sdk::FunctionService& m_Inner;
};
