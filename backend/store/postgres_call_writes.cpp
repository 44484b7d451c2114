#include "backend/store/postgres_call_writes.h"

#include <algorithm>

namespace backend {

std::optional<CallWrites> CallWritesCollector::take() {
    const bool onePlayer = std::all_of(m_Uids.begin(), m_Uids.end(),
                                       [&](const std::string& uid) { return uid == m_Writes.m_Row.m_Uid; });
    if (!m_Fits || !m_HasUpdate || !onePlayer)
        return std::nullopt;
    return std::move(m_Writes);
}

bool CallWritesCollector::updateUserIfUnchanged(const UserRow& row, const UserRow& loaded, bool*) {
    if (m_HasUpdate || row.m_Uid != loaded.m_Uid)
        return refused();
    m_HasUpdate = true;
    m_Writes.m_Row = row;
    m_Writes.m_Loaded = loaded;
    m_Uids.push_back(row.m_Uid);
    return true;
}

bool CallWritesCollector::storeAnswer(const std::string& uid, const std::string& fingerprint, int64_t created,
                                      const std::string& answer) {
    if (m_Writes.m_Fingerprint)
        return refused();
    m_Writes.m_Fingerprint = fingerprint;
    m_Writes.m_AnswerCreated = created;
    m_Writes.m_Answer = answer;
    m_Uids.push_back(uid);
    return true;
}

bool CallWritesCollector::audit(const std::string& uid, int64_t dt, std::string_view op,
                                std::string_view detail) {
    m_Writes.m_Audit.push_back({dt, std::string(op), std::string(detail)});
    m_Uids.push_back(uid);
    return true;
}

}  // namespace backend
