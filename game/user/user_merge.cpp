// Merging the parts of a server answer into the record. A keyed object is a JSON object whose keys are
// decimal numbers; keys that do not parse are skipped with a log line.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/json/record_value.h"
#include "game/user/data_manager.h"

using engine::json::Value;

namespace {

// Null counts as not an object too, so a part sent as null is logged and changes nothing.
bool requireObject(const Value& node, std::string_view part) {
    if (node.is_object())
        return true;
    engine::logWarning(std::string("Ignored ") + std::string(part) + ": not an object");
    return false;
}

// An empty result tells the caller to skip this key and go on with the next, so one bad key does
// not lose the rest of the part.
std::optional<int> intKey(const std::string& key, std::string_view part) {
    auto value = engine::json::keyToInt32(key);
    if (!value)
        engine::logWarning(std::string("Skipped ") + std::string(part) + " key \"" + key +
                           "\": not an integer");
    return value;
}

// The pointer leads into the vector and dangles once the list grows or shrinks, so the merges look
// the entry up anew for each key.
template <class T, class Pred>
T* findIf(std::vector<T>& list, Pred pred) {
    auto found = std::find_if(list.begin(), list.end(), pred);
    return found == list.end() ? nullptr : &*found;
}

// The integer value of a member, when it is one.
std::optional<std::int64_t> intMember(const Value& object, std::string_view key) {
    const Value* value = engine::json::member(object, key);
    // A string or a fraction counts as missing, so the caller's fallback applies.
    if (!value || !value->is_number_integer())
        return std::nullopt;
    return value->get<std::int64_t>();
}

}  // namespace

// The shop's bar follows stones, gems and hints, but not tickets. Codes outside these groups send
// nothing.
void DataManager::NotifyItemChange(int itemCode) {
    if (itemCode >= kITEM_STONE_FIRST && itemCode <= kITEM_STONE_LAST) {
        m_Environment->Notify(UserNotice::ShopRefreshTopBar);
    } else if (itemCode == kITEM_GEM) {
        m_Environment->Notify(UserNotice::TopBarUpdateCash);
        m_Environment->Notify(UserNotice::ShopRefreshTopBar);
    } else if (itemCode == kITEM_HINT) {
        m_Environment->Notify(UserNotice::TopBarUpdateHint);
        m_Environment->Notify(UserNotice::ShopRefreshTopBar);
    } else if (itemCode == kITEM_TICKET) {
        m_Environment->Notify(UserNotice::TopBarUpdateTicket);
    }
}

// Quantities replace the stored ones and are not added: 5 stored and QTY 3 received leaves 3.
// Items absent from the node stay as they are. isUsed selects the name in the log and keeps used
// items from touching the advertisement flag.
void DataManager::MergeItems(std::vector<ItemQtyData>& list, const Value& node, bool isUsed,
                             bool isShowEffect) {
    const char* part = isUsed ? "USED_ITEM" : "ITEM";
    if (!requireObject(node, part))
        return;
    for (const auto& [key, value] : node.items()) {
        auto code = intKey(key, part);
        if (!code)
            continue;
        if (!value.is_object()) {
            engine::logWarning(std::string("Skipped ") + part + " " + key + ": not an object");
            continue;
        }
        // The entry is found by the item code the value carries; the key stands in when it carries none.
        int itemCode = static_cast<int>(intMember(value, "ITEM_CODE").value_or(*code));
        // This merge can only switch the flag on; SetUserData switches it off before a full record
        // is read.
        if (!isUsed && itemCode == kSHOP_INDEX_AD_REMOVE)
            m_Environment->SetAdsIgnore(true);
        ItemQtyData* entry =
            findIf(list, [&](const ItemQtyData& item) { return item.ITEM_CODE == itemCode; });
        if (!entry) {
            entry = &list.emplace_back();
            // Set before the overwrite, so a value carrying just QTY still ends up under the right
            // code.
            entry->ITEM_CODE = itemCode;
        }
        engine::json::overwrite(*entry, value);
        // Sent after the overwrite, so a screen that reads the record in response finds the new
        // quantity.
        if (isShowEffect)
            NotifyItemChange(entry->ITEM_CODE);
    }
}

// Without a user record there is nothing to merge into, so the part is dropped; SetUserData has to
// come first.
void DataManager::ParseToItem(const Value* node, bool isShowEffect) {
    if (!node || !m_UserData)
        return;
    MergeItems(m_UserData->ITEM, *node, false, isShowEffect);
}

void DataManager::ParseToUsedItem(const Value* node, bool isShowEffect) {
    if (!node || !m_UserData)
        return;
    MergeItems(m_UserData->USED_ITEM, *node, true, isShowEffect);
}

namespace {

// Gifts only accumulate here. The item codes are the inner keys and their values are not read:
// {"3": {"41": 1, "42": 1}} gives character 3 the items 41 and 42.
void mergeGift(std::vector<GiftData>& list, const Value& node) {
    for (const auto& [charKey, items] : node.items()) {
        auto charCode = intKey(charKey, "GIFT");
        if (!charCode || !items.is_object())
            continue;
        for (const auto& [itemKey, ignored] : items.items()) {
            auto itemCode = intKey(itemKey, "GIFT");
            if (!itemCode)
                continue;
            // Looked up inside the item loop, so a character without a valid item key gets no
            // entry.
            GiftData* gift = findIf(list, [&](const GiftData& data) { return data.CHAR_CODE == *charCode; });
            if (!gift) {
                gift = &list.emplace_back();
                gift->CHAR_CODE = *charCode;
            }
            // Keeps each code once per character, so merging the same answer again changes
            // nothing.
            if (std::find(gift->ITEM.begin(), gift->ITEM.end(), *itemCode) == gift->ITEM.end())
                gift->ITEM.push_back(*itemCode);
        }
    }
}

void mergeFavor(std::vector<IndexQtyData>& list, const Value& node) {
    for (const auto& [key, value] : node.items()) {
        auto index = intKey(key, "FAVOR");
        if (!index)
            continue;
        IndexQtyData* entry = findIf(list, [&](const IndexQtyData& data) { return data.INDEX == *index; });
        if (!entry) {
            entry = &list.emplace_back();
            // The character comes from the key; a value holding just QTY leaves it in place.
            entry->INDEX = *index;
        }
        engine::json::overwrite(*entry, value);
    }
}

// Entries are matched by direction sequence, so clearing the same one in a later round updates its
// entry and does not add a second.
void mergeClear(std::vector<UserClearData>& list, const Value& node) {
    for (const auto& [key, value] : node.items()) {
        auto index = intKey(key, "CLEAR");
        if (!index)
            continue;
        UserClearData* entry = findIf(list, [&](const UserClearData& data) { return data.INDEX == *index; });
        if (!entry) {
            entry = &list.emplace_back();
            entry->INDEX = *index;
        }
        // A value such as true still leaves an entry for the sequence; a new one then has ROUND 0
        // and no choices.
        if (!value.is_object())
            continue;
        // A copy, because the node is const and SELECT has to be taken out: as a keyed object it
        // does not match the integer list in UserClearData.
        Value rest = value;
        if (auto select = engine::json::takeOut(rest, "SELECT"); select && select->is_object()) {
            // The choices are replaced, not joined: {"12": 1, "DT": 5} leaves just 12, whatever
            // was stored before.
            entry->SELECT.clear();
            for (const auto& [choiceKey, ignored] : select->items()) {
                if (auto choice = engine::json::keyToInt32(choiceKey))
                    entry->SELECT.push_back(*choice);  // "DT" and other non-integer keys are no choices
            }
        } else if (select) {
            // Any other form, such as a plain array, is left to the general reader.
            engine::json::overwrite(entry->SELECT, *select);
        }
        engine::json::overwrite(*entry, rest);
    }
}

void mergeCritical(std::vector<IndexQtyData>& list, const Value& node) {
    for (const auto& [key, value] : node.items()) {
        auto index = intKey(key, "CRITICAL");
        if (!index)
            continue;
        // Checked before the value is looked at, so a malformed value for a known index passes
        // without a log line.
        if (findIf(list, [&](const IndexQtyData& data) { return data.INDEX == *index; }))
            continue;  // an outcome once recorded stays
        // Both true and a non-zero integer such as 5 are stored as 1, so QTY stays 0 or 1.
        int success = 0;
        if (value.is_boolean())
            success = value.get<bool>() ? 1 : 0;
        else if (value.is_number_integer())
            success = value.get<std::int64_t>() != 0 ? 1 : 0;
        else {
            engine::logWarning("Skipped CRITICAL " + key + ": not a boolean");
            continue;
        }
        list.push_back({*index, success});
    }
}

// Only the index is taken from the answer. A new entry gets DT 0, and one already present keeps
// its time.
void mergePurchase(std::vector<IndexTimeData>& list, const Value& node, std::string_view part) {
    for (const auto& [key, value] : node.items()) {
        auto index = intKey(key, part);
        if (!index)
            continue;
        if (!findIf(list, [&](const IndexTimeData& data) { return data.INDEX == *index; }))
            list.push_back({*index, 0});
    }
}

}  // namespace

// The lists arrive as keyed objects and need their own merge rules, while plain fields such as
// ROUND are collected in rest and written together at the end. A key absent from the node leaves
// its part of the story unchanged.
void DataManager::ParseToStory(const Value* node) {
    if (!node || !m_UserData || !requireObject(*node, "STORY"))
        return;
    StoryData& story = m_UserData->STORY;
    Value rest = Value::object();
    for (const auto& [key, value] : node->items()) {
        // Skipped here so that they do not fall through to rest and the final overwrite.
        if (key == "TEMP_FAVOR" || key == "TEMP_REWARD")
            continue;
        // A list present as null is emptied; the purchases are never emptied.
        bool isNull = value.is_null();
        bool isKeyed = value.is_object();
        if (key == "GIFT") {
            if (isNull)
                story.GIFT.clear();
            else if (isKeyed)
                mergeGift(story.GIFT, value);
        } else if (key == "FAVOR") {
            if (isNull)
                story.FAVOR.clear();
            else if (isKeyed)
                mergeFavor(story.FAVOR, value);
        } else if (key == "CLEAR") {
            if (isNull)
                story.CLEAR.clear();
            else if (isKeyed)
                mergeClear(story.CLEAR, value);
        } else if (key == "CRITICAL") {
            if (isNull)
                story.CRITICAL.clear();
            else if (isKeyed)
                mergeCritical(story.CRITICAL, value);
        } else if (key == "PURCHASE_SELECT") {
            // Null is passed over silently here, without clearing and without a warning.
            if (isKeyed)
                mergePurchase(story.PURCHASE_SELECT, value, key);
        } else if (key == "PURCHASE_STORY") {
            if (isKeyed)
                mergePurchase(story.PURCHASE_STORY, value, key);
        } else {
            rest[key] = value;
            // Skips the object check below, since plain fields are numbers and not keyed objects.
            continue;
        }
        if (!isNull && !isKeyed)
            engine::logWarning("Ignored STORY." + key + ": not an object");
    }
    if (!rest.empty())
        engine::json::overwrite(story, rest);
}

// An entry is identified by type and index together, so clothes 4 and illustration 4 are separate
// entries. Either part may be missing.
void DataManager::ParseToShare(const Value* node) {
    if (!node || !m_UserData || !requireObject(*node, "SHARE"))
        return;
    const std::pair<const char*, UserShareData::kTYPE> parts[] = {{"CLOTHES", UserShareData::kTYPE::Clothes},
                                                                  {"ILLUST", UserShareData::kTYPE::Illust}};
    for (const auto& [name, type] : parts) {
        const Value* part = engine::json::member(*node, name);
        if (!part || !part->is_object())
            continue;
        for (const auto& [key, value] : part->items()) {
            auto index = intKey(key, "SHARE");
            if (!index)
                continue;
            auto& list = m_UserData->SHARE;
            UserShareData* entry = findIf(
                list, [&](const UserShareData& data) { return data.TYPE == type && data.INDEX == *index; });
            if (!entry) {
                entry = &list.emplace_back();
                entry->INDEX = *index;
            }
            engine::json::overwrite(*entry, value);
            // Set last, so the part's name decides the type even if the value carries a TYPE of
            // its own. A new entry also gets its type here.
            entry->TYPE = type;
        }
    }
}

// Adds, updates or removes mails by identifier; mails not named in the node stay.
void DataManager::ParseToMail(const Value* node) {
    if (!node || !m_UserData || !requireObject(*node, "MAIL"))
        return;
    auto& mails = m_UserData->MAIL;
    for (const auto& [key, value] : node->items()) {
        // Mail identifiers are 64-bit, hence not intKey, which stops at 32 bits.
        auto mailId = engine::json::keyToInt64(key);
        if (!mailId) {
            engine::logWarning("Skipped MAIL key \"" + key + "\": not an integer");
            continue;
        }
        if (value.is_null()) {
            // Null for an identifier deletes that mail. Erasing is fine inside this loop because
            // it walks the node, not the list.
            std::erase_if(mails, [&](const MailData& mail) { return mail.MAIL_ID == *mailId; });
            continue;
        }
        if (!value.is_object()) {
            engine::logWarning("Skipped MAIL " + key + ": not an object");
            continue;
        }
        MailData* mail = findIf(mails, [&](const MailData& data) { return data.MAIL_ID == *mailId; });
        if (!mail) {
            mail = &mails.emplace_back();
            mail->MAIL_ID = *mailId;
        }
        engine::json::overwrite(*mail, value);
    }
    // Sent once after the whole part, so the lobby sees the finished list. It goes out even when
    // every key was skipped.
    m_Environment->Notify(UserNotice::LobbyCheckNewMail);
}

// Expects the keyed parts to have been taken out already, as ApplyPartialUpdate does; what is left
// goes straight onto the fields of UserData.
void DataManager::ParseToUserFields(const Value& node) {
    if (!m_UserData || !node.is_object() || node.empty())
        return;
    engine::json::overwrite(*m_UserData, node);
}

// Works out what was gained without changing the record.
std::deque<ItemQtyData> DataManager::ParseToObtainItem(const Value* node) const {
    std::deque<ItemQtyData> queue;
    if (!node || !node->is_object())
        return queue;
    for (const auto& [key, value] : node->items()) {
        auto code = intKey(key, "OBTAIN_ITEM");
        if (!code || !value.is_object())
            continue;
        ItemQtyData item;
        item.ITEM_CODE = *code;
        engine::json::overwrite(item, value);
        // The received QTY is treated as a new total: 8 received while GetItemQty answers 5 queues
        // 3. The difference is not clamped, so a lower total gives a negative quantity.
        item.QTY -= GetItemQty(item.ITEM_CODE);
        queue.push_back(item);
    }
    return queue;
}

// Builds the record anew: plain fields first, then the keyed parts through the same merges that
// partial answers use, starting from empty lists. Item changes are not announced, as this is a
// load and not a gain. A node that is not an object leaves the previous record and login type
// alone.
void DataManager::SetUserData(const Value& node, SettingData::kLOGIN_TYPE type) {
    if (!node.is_object()) {
        engine::logError("Ignored the user record: not an object");
        return;
    }
    // Must precede ParseToItem, which turns the flag on again if the record holds the ad-removal
    // item.
    m_Environment->SetAdsIgnore(false);
    Value rest = node;
    auto item = engine::json::takeOut(rest, "ITEM");
    auto usedItem = engine::json::takeOut(rest, "USED_ITEM");
    auto story = engine::json::takeOut(rest, "STORY");
    auto share = engine::json::takeOut(rest, "SHARE");
    auto mail = engine::json::takeOut(rest, "MAIL");
    auto purchase = engine::json::takeOut(rest, "PURCHASE");
    // Taken out and dropped, so a full record does not move the server clock from here.
    engine::json::takeOut(rest, "SERVER");

    // Destroys the previous record, so pointers obtained from GetUserData and its siblings must be
    // fetched again.
    m_UserData.emplace();
    engine::json::overwrite(*m_UserData, rest);
    ParseToItem(item ? &*item : nullptr, false);
    ParseToUsedItem(usedItem ? &*usedItem : nullptr, false);
    ParseToStory(story ? &*story : nullptr);
    ParseToShare(share ? &*share : nullptr);
    ParseToMail(mail ? &*mail : nullptr);
    // Cleared apart from Replace, so a record without PURCHASE does not keep the previous player's
    // history.
    m_PurchaseHistory.Clear();
    if (purchase)
        m_PurchaseHistory.Replace(*purchase);

    // The login type is written to the device only once the record has been accepted.
    m_SettingData.LOGIN_TYPE = type;
    SaveSettingData();
}

// Settings, local data and the server status are kept; only what belongs to the player goes.
void DataManager::ClearUserData() {
    m_UserData.reset();
    m_PurchaseHistory.Clear();
}

void DataManager::ApplyPartialUpdate(Value& answer) {
    if (!answer.is_object()) {
        engine::logWarning("Ignored an answer: not an object");
        return;
    }
    // All keyed parts leave the answer before anything is merged, so the closing ParseToUserFields
    // finds only plain fields in it.
    auto item = engine::json::takeOut(answer, "ITEM");
    auto usedItem = engine::json::takeOut(answer, "USED_ITEM");
    auto share = engine::json::takeOut(answer, "SHARE");
    auto mail = engine::json::takeOut(answer, "MAIL");
    auto purchase = engine::json::takeOut(answer, "PURCHASE");
    auto server = engine::json::takeOut(answer, "SERVER");
    auto story = engine::json::takeOut(answer, "STORY");

    // Merged silently and before ITEM, so screens woken by the item notifications already find the
    // used items up to date.
    ParseToUsedItem(usedItem ? &*usedItem : nullptr, false);
    ParseToItem(item ? &*item : nullptr, true);
    ParseToStory(story ? &*story : nullptr);
    ParseToShare(share ? &*share : nullptr);
    ParseToMail(mail ? &*mail : nullptr);
    // Purchases need a user record to belong to; the server time below is applied even without
    // one.
    if (purchase && m_UserData)
        m_PurchaseHistory.Merge(*purchase);
    ParseToServerData(server ? &*server : nullptr);
    ParseToUserFields(answer);
}
