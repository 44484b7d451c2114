// The questions screens ask of the record. Each answer is computed from the record, the tables and the
// server clock at the moment of the call.
#include <algorithm>

#include "engine/core/calendar.h"
#include "game/user/data_manager.h"

namespace {

// Stops at the first match; an empty list answers false.
template <class List, class Pred>
bool anyOf(const List& list, Pred pred) {
    return std::any_of(list.begin(), list.end(), pred);
}

}  // namespace

// The first entry with the code answers; quantities of repeated codes are not added up. A missing
// record and a missing entry both read as 0.
int DataManager::GetItemQty(int itemCode) const {
    if (!m_UserData)
        return 0;
    for (const auto& item : m_UserData->ITEM) {
        if (item.ITEM_CODE == itemCode)
            return item.QTY;
    }
    return 0;
}

// One entry must hold at least qty by itself, so an item with no entry fails even for a qty of 0.
// A missing record counts as a shortfall too. With isShowShopPopup set, a shortfall also sends the
// player to the shop, so pass false for a plain check.
bool DataManager::HasItemQty(int itemCode, int qty, bool isShowShopPopup) {
    if (m_UserData && anyOf(m_UserData->ITEM, [&](const ItemQtyData& item) {
            return item.ITEM_CODE == itemCode && item.QTY >= qty;
        }))
        return true;
    if (!isShowShopPopup)
        return false;
    // A shop that is already live is not pushed a second time; the toast and the notice go out
    // either way.
    if (!m_Environment->IsShopLive())
        m_Environment->PushShop();
    int text = itemCode == kITEM_GEM ? 2046 : itemCode == kITEM_HINT ? 2048 : 0;
    m_Environment->ShowToast(text);
    m_Environment->Notify(UserNotice::ShopShowPackage);
    return false;
}

bool DataManager::HasItemQty(const PayData& data, bool isShowShopPopup) {
    return HasItemQty(data.NEED_INDEX, data.NEED_QTY, isShowShopPopup);
}

// Returns copies in record order, so the caller's list does not follow later changes to the
// record.
std::vector<ItemQtyData> DataManager::GetUserItems(int itemType) const {
    std::vector<ItemQtyData> items;
    if (!m_UserData)
        return items;
    for (const auto& item : m_UserData->ITEM) {
        if (item.QTY == 0)
            continue;
        // An owned code that FindItem does not know is left out and the rest of the list is still
        // built.
        auto info = m_Environment->FindItem(item.ITEM_CODE);
        if (info && info->ITEM_TYPE == itemType)
            items.push_back(item);
    }
    return items;
}

// Counts clears of the current round only. With STORY.ROUND at 2, a clear of index 12 stored with
// ROUND 1 gives false here and true in IsClearStoryAll.
bool DataManager::IsClearStory(int index) const {
    return m_UserData && anyOf(m_UserData->STORY.CLEAR, [&](const UserClearData& clear) {
               return clear.INDEX == index && clear.ROUND == m_UserData->STORY.ROUND;
           });
}

bool DataManager::IsClearStoryAll(int index) const {
    return m_UserData &&
           anyOf(m_UserData->STORY.CLEAR, [&](const UserClearData& clear) { return clear.INDEX == index; });
}

bool DataManager::HasPurchaseStory(int storyIndex) const {
    return m_UserData && anyOf(m_UserData->STORY.PURCHASE_STORY,
                               [&](const IndexTimeData& entry) { return entry.INDEX == storyIndex; });
}

bool DataManager::HasPurchaseSelect(int selectIndex) const {
    return m_UserData && anyOf(m_UserData->STORY.PURCHASE_SELECT,
                               [&](const IndexTimeData& entry) { return entry.INDEX == selectIndex; });
}

// An entry with a QTY of 0 is the same as no entry.
bool DataManager::IsSuccessCritical(int index) const {
    return m_UserData && anyOf(m_UserData->STORY.CRITICAL, [&](const IndexQtyData& entry) {
               return entry.INDEX == index && entry.QTY != 0;
           });
}

bool DataManager::IsSelectedIndex(int index) const {
    if (!m_UserData)
        return false;
    int playing = m_Environment->CurrentDirectionIndex();
    for (const auto& clear : m_UserData->STORY.CLEAR) {
        // The first clear entry for the direction now playing settles the answer; later entries
        // are not looked at.
        if (clear.INDEX == playing)
            return std::find(clear.SELECT.begin(), clear.SELECT.end(), index) != clear.SELECT.end();
    }
    return false;
}

bool DataManager::IsEarnEpisodeReward() const {
    return m_UserData && m_UserData->STORY.REWARD_SCENE_NUMBER != 0;
}

// Every condition must hold, and the first that fails ends the check. An Ending or Hidden
// direction with an empty IF list passes; null or another type never does.
bool DataManager::IsEndingCondition(const DirectionData* data) {
    if (!data || (data->TYPE != DirectionData::kTYPE::Ending && data->TYPE != DirectionData::kTYPE::Hidden))
        return false;
    for (const auto& condition : data->IF) {
        bool holds = false;
        switch (condition.NEED_TYPE) {
            case IfData::kTYPE::Favor:
                // A character without a favor entry counts as 0, so a NEED_QTY of 0 holds for
                // them.
                holds = GetFavor(condition.NEED_INDEX) >= condition.NEED_QTY;
                break;
            case IfData::kTYPE::Clothes:
                // The false keeps this check from opening the shop when the item is missing.
                holds = HasItemQty(condition.NEED_INDEX, condition.NEED_QTY, false);
                break;
            case IfData::kTYPE::Story:
                // A clear from any round satisfies the condition, not just one from the current
                // round.
                holds = IsClearStoryAll(condition.NEED_INDEX);
                break;
            default:
                holds = false;
                break;
        }
        if (!holds)
            return false;
    }
    return true;
}

int DataManager::GetFavor(int characterIndex) const {
    if (!m_UserData)
        return 0;
    for (const auto& favor : m_UserData->STORY.FAVOR) {
        if (favor.INDEX == characterIndex)
            return favor.QTY;
    }
    return 0;
}

// The order of the checks decides which state is reported: a gift this character already has is
// Duplicate even if its target would not fit. Without a record the duplicate check is skipped.
DataManager::kGIFT_STATE DataManager::IsUsableGiftItem(int itemCode, int characterIndex) const {
    auto info = m_Environment->FindItem(itemCode);
    if (!info)
        return kGIFT_STATE::InvalidItem;
    if (m_UserData) {
        for (const auto& gift : m_UserData->STORY.GIFT) {
            if (gift.CHAR_CODE == characterIndex &&
                std::find(gift.ITEM.begin(), gift.ITEM.end(), itemCode) != gift.ITEM.end())
                return kGIFT_STATE::Duplicate;
        }
    }
    // An item whose CHAR_CODE is 1 fits whichever character is asked about.
    if (info->CHAR_CODE == 1 || info->CHAR_CODE == characterIndex)
        return kGIFT_STATE::Usable;
    return kGIFT_STATE::InvalidTarget;
}

bool DataManager::IsValidAttendance() const {
    if (!m_UserData)
        return false;
    std::int64_t last = m_UserData->ATTENDANCE.DT;
    // A DT of 0 means no attendance is stored yet, so there is no day to compare with.
    if (last == 0)
        return true;
    std::int64_t now = m_Environment->ServerNow();
    // The day offset is the one in force now, and it serves for both times.
    return engine::isDifferentLocalDay(now, last, DayOffsetMinutesAt(now));
}

// Answers 0 both when there is no mission and when the environment does not know the mission's
// index.
int DataManager::GetCurrentMissionIndex() {
    UserMissionData* mission = GetUserMissionData();
    if (!mission || !m_Environment->HasMission(mission->INDEX))
        return 0;
    return mission->INDEX;
}

// The times are in milliseconds: 1999 left gives 1, 999 past the end gives 0, and 2500 past gives
// -2. Callers must expect negative values once the mission is over.
std::int64_t DataManager::GetRemainMissionSeconds() const {
    if (!m_UserData)
        return 0;
    return (m_UserData->MISSION.EDDT - m_Environment->ServerNow()) / 1000;  // truncates toward zero
}

std::vector<MailData> DataManager::GetValidMailList() const {
    std::vector<MailData> mails;
    if (!m_UserData)
        return mails;
    for (const auto& mail : m_UserData->MAIL) {
        if (mail.OBTAIN_DT == 0)
            mails.push_back(mail);
    }
    return mails;
}

bool DataManager::IsObtainableMail() const {
    return m_UserData && anyOf(m_UserData->MAIL, [](const MailData& mail) { return mail.OBTAIN_DT == 0; });
}

// The pointer leads into the record's own list, so do not keep it across a change to the mail.
const MailData* DataManager::GetMailData(std::int64_t mailId) const {
    if (!m_UserData)
        return nullptr;
    for (const MailData& mail : m_UserData->MAIL)
        if (mail.MAIL_ID == mailId)
            return &mail;
    return nullptr;
}

// Last in list order, whether or not it has been obtained.
const MailData* DataManager::GetLastMailData() const {
    if (!m_UserData || m_UserData->MAIL.empty())
        return nullptr;
    return &m_UserData->MAIL.back();
}
