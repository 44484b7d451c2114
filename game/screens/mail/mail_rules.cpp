/*
 * Judges mails by the record and a server time passed in by the caller, so the same input gives
 * the same answer. Times are in milliseconds, and 0 in EDDT, OBTAIN_DT or OPEN_DT means "none" or
 * "not yet". The list functions filter with the single-mail tests, while PendingChoices is the one
 * piece of shared state.
 */
#include "game/screens/mail/mail_rules.h"

#include <algorithm>
#include <ctime>

#include <cstdio>

namespace MailRules {

// Both ends are inclusive: a mail from 1000 to 2000 is live at 2000 and expired at 2001. Before
// 1000 it is neither live nor expired.
bool IsLive(const MailData& mail, std::int64_t serverTime) {
    return mail.STDT <= serverTime && (mail.EDDT == 0 || serverTime <= mail.EDDT);
}

bool IsExpired(const MailData& mail, std::int64_t serverTime) {
    return mail.EDDT != 0 && serverTime > mail.EDDT;
}

std::vector<std::int64_t> ExpiredMailIds(const std::vector<MailData>& mails, std::int64_t serverTime) {
    std::vector<std::int64_t> ids;
    for (const MailData& mail : mails)
        if (IsExpired(mail, serverTime))
            ids.push_back(mail.MAIL_ID);
    return ids;
}

// Only the start is tested, so expired mails are still listed.
std::vector<MailData> ShownMails(const std::vector<MailData>& mails, std::int64_t serverTime) {
    std::vector<MailData> shown;
    for (auto it = mails.rbegin(); it != mails.rend(); ++it)
        if (it->STDT <= serverTime)
            shown.push_back(*it);
    return shown;
}

// Looks at no clock; callers that care about the period must test IsLive as well.
bool IsObtainable(const MailData& mail) {
    return mail.OBTAIN_DT == 0 && !mail.REWARD.empty();
}

std::vector<MailData> ObtainableMails(const std::vector<MailData>& mails, std::int64_t serverTime) {
    std::vector<MailData> list;
    for (const MailData& mail : mails)
        if (IsObtainable(mail) && IsLive(mail, serverTime))
            list.push_back(mail);
    return list;
}

bool IsDeletable(const MailData& mail) {
    return mail.OPEN_DT != 0 && (mail.OBTAIN_DT != 0 || mail.REWARD.empty());
}

bool HasDeletable(const std::vector<MailData>& mails) {
    return std::any_of(mails.begin(), mails.end(), IsDeletable);
}

// Rewards of 5 of item 200, 1 of 201 and 3 of 200 give 8 of 200, then 1 of 201.
std::vector<ItemQtyData> SumRewards(const std::vector<MailData>& mails) {
    std::vector<ItemQtyData> sum;
    for (const MailData& mail : mails) {
        for (const ItemQtyData& reward : mail.REWARD) {
            auto same = std::find_if(sum.begin(), sum.end(),
                                     [&](const ItemQtyData& s) { return s.ITEM_CODE == reward.ITEM_CODE; });
            if (same != sum.end())
                same->QTY += reward.QTY;
            else
                sum.push_back({reward.ITEM_CODE, reward.QTY, 0});
        }
    }
    return sum;
}

std::string ExpiryText(std::int64_t eddt) {
    if (eddt == 0)
        return {};
    // Milliseconds become whole seconds: 86400000 gives 86400, shown as "1970-01-02 00:00 UTC".
    std::time_t seconds = static_cast<std::time_t>(eddt / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d UTC", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min);
    return text;
}

PendingChoices& PendingChoices::Get() {
    static PendingChoices choices;
    return choices;
}

void PendingChoices::Add(std::int64_t mailId, const ItemQtyData& item) {
    // The first pick for a mail creates its list here, and from then on Empty() is false.
    std::vector<ItemQtyData>& list = m_Choices[mailId];
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const ItemQtyData& s) { return s.ITEM_CODE == item.ITEM_CODE; });
    if (same != list.end())
        same->QTY += item.QTY;
    else
        list.push_back({item.ITEM_CODE, item.QTY, 0});
}

}  // namespace MailRules
