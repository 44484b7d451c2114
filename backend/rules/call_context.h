#pragma once
// Everything one call's rule works on: the player's record (as the client reads it), the server-only state,
// the tables, and the answer being built. Rules change m_Record and write the same change into m_Answer.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backend/rules/config.h"
#include "backend/rules/tables.h"
#include "engine/json/json.h"

namespace backend {

using engine::json::Value;

struct GameError {
    int m_Code = 0;
    int m_Index = 0;
};

// The outcome of a rule: nothing = success.
using Outcome = std::optional<GameError>;

namespace error {
inline constexpr int kMALFORMED = 1001;
inline constexpr int kUNKNOWN_API = 1002;
inline constexpr int kVERSION = 1003;
inline constexpr int kBANNED = 1102;
inline constexpr int kNOT_FOUND = 2001;
inline constexpr int kNOT_ENOUGH = 2002;
inline constexpr int kINVALID_STATE = 2003;
inline constexpr int kLIMIT = 2004;
inline constexpr int kCOOLDOWN = 2005;
inline constexpr int kDUPLICATE_GIFT = 2006;
inline constexpr int kNAME_INVALID = 2007;
inline constexpr int kHACKING_STORY = 5000;
inline constexpr int kHACKING_SELECT = 6000;
inline constexpr int kHACKING_AD = 7000;
inline constexpr int kFORBIDDEN_UPDATE = 8000;
inline constexpr int kDUPLICATE_ACCESS = 9000;
}  // namespace error

inline Outcome fail(int code, int index = 0) {
    return GameError{code, index};
}

struct AuditLine {
    std::string m_Op;
    std::string m_Detail;
};

class Store;
class UserTransaction;

struct CallContext {
    std::string m_Uid;
    int64_t m_Now = 0;
    Value m_Record;
    Value m_Server;
    const Tables* m_Tables = nullptr;
    const RulesConfig* m_Config = nullptr;
    std::mt19937_64* m_Rng = nullptr;
    UserTransaction* m_Tx = nullptr;  // for rules that touch other rows (restore, deletion)
    bool m_IsAnonymous = true;
    std::string m_State = "active";

    Value m_Answer = Value::object();
    std::vector<AuditLine> m_Audit;
    bool m_Changed = false;  // the record or the server state changed: bump DT, store, keep the answer
    bool m_Full = false;     // the answer is the whole record (sign-in fetch)
    bool m_NoDt = false;     // the change does not make a new record version (heartbeat)

    const Tables& tables() const { return *m_Tables; }
    const RulesConfig& config() const { return *m_Config; }
};

}  // namespace backend
