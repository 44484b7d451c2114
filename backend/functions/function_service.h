#pragma once
// Runs one call of a callable function: identity and session checks, retry detection, the rule, and the
// write of the record and the answer, all in one transaction.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backend/rules/config.h"
#include "backend/rules/tables.h"

namespace backend {

class Store;

struct CallRequest {
    std::string m_Function;
    std::string m_Uid;       // the verified token's subject; empty without a token
    std::string m_Session;   // the device session header
    std::string m_DataJson;  // the body's "data" member as JSON text
    // Set when the token was not read at admission: the call's first read checks it (see
    // AuthService::admitCall), and no other answer is given before it passed.
    std::string m_TokenHash;
};

struct CallResponse {
    int m_HttpStatus = 200;
    std::string m_Result;       // the answer text (HTTP 200)
    std::string m_ErrorStatus;  // transport fault: status name and message
    std::string m_ErrorMessage;
    std::string m_NewSession;  // set by the sign-in fetch
};

struct TableSet {
    std::shared_ptr<const Tables> m_Normal;
    std::shared_ptr<const Tables> m_Review;  // may equal m_Normal
};

class FunctionService {
public:
    using Clock = std::function<int64_t()>;
    FunctionService(Store& store, TableSet tables, RulesConfig config, Clock clock, int64_t deadlineMs);

    CallResponse call(const CallRequest& request);
    const RulesConfig& config() const { return m_Config; }
    int64_t now() const { return m_Clock(); }

private:
    CallResponse heartbeat(const CallRequest& request, int64_t now);
    CallResponse enveloped(const CallRequest& request, int64_t now);
    // A refusal given before the call's first read: an unchecked token is checked first, so a token no
    // longer valid is answered as such whatever else is wrong with the call.
    CallResponse refuse(const CallRequest& request, int64_t now, CallResponse refusal);

    Store& m_Store;
    TableSet m_Tables;
    RulesConfig m_Config;
    Clock m_Clock;
    int64_t m_DeadlineMs;
};

// Milliseconds since the epoch.
int64_t systemNowMs();

}  // namespace backend
