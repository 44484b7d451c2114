#pragma once
// The mailbox's rules that need no screen: which mails are live by the server clock, the list order, what
// can be obtained or deleted, the aggregate of rewards, the choices picked in choice boxes, and the expiry
// label.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/tables/table_records.h"
#include "game/user/user_data.h"

namespace MailRules {

// Live while it has started and its end (0 = none) has not passed: the server's own rule.
bool IsLive(const MailData& mail, std::int64_t serverTime);
// Past its end: the only mails the server removes in the clean-up.
bool IsExpired(const MailData& mail, std::int64_t serverTime);
// The ids of the expired mails, in list order.
std::vector<std::int64_t> ExpiredMailIds(const std::vector<MailData>& mails, std::int64_t serverTime);
// What the mailbox lists: newest (last in the record) first, mails that have not started left out.
std::vector<MailData> ShownMails(const std::vector<MailData>& mails, std::int64_t serverTime);
// Not obtained, with at least one reward, live; in list order.
std::vector<MailData> ObtainableMails(const std::vector<MailData>& mails, std::int64_t serverTime);
bool IsObtainable(const MailData& mail);
// What the server's "delete all" removes: opened, and obtained or without rewards.
bool IsDeletable(const MailData& mail);
bool HasDeletable(const std::vector<MailData>& mails);
// The rewards of all the mails summed per item code, in order of first appearance.
std::vector<ItemQtyData> SumRewards(const std::vector<MailData>& mails);
// The EDDT instant as "YYYY-MM-DD HH:MM" in UTC; empty for 0.
std::string ExpiryText(std::int64_t eddt);

// The choices picked in choice boxes, per mail, until the next obtain starts.
class PendingChoices {
public:
    static PendingChoices& Get();
    void Clear() { m_Choices.clear(); }
    // Adds to the mail's list, adding the quantity to an entry of the same item code.
    void Add(std::int64_t mailId, const ItemQtyData& item);
    const std::map<std::int64_t, std::vector<ItemQtyData>>& All() const { return m_Choices; }
    bool Empty() const { return m_Choices.empty(); }

private:
    std::map<std::int64_t, std::vector<ItemQtyData>> m_Choices;
};

}  // namespace MailRules
