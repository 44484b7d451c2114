// Every request operation: its function, API type and members, and what the caller is handed.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "game/server/network_manager.h"
#include "game/user/data_manager.h"

namespace {

// Cuts blanks from both ends and keeps inner ones; text of blanks alone becomes empty. For two
// spaces, "Ann" and one space, first is 2 and last is 4, so three characters are kept.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

// The common path of the requests: the continuation goes through ResUpdateUserData, so it runs
// after the merge and sees the new record, and does not run on a failed call or an ERROR answer.
void NetworkManager::Send(const char* function, Json node, Callback callback) {
    Request(function, std::move(node), [this, callback = std::move(callback)](Json* answer, bool isError) {
        ResUpdateUserData(answer, isError, callback);
    });
}

// Like Send, but the continuation also receives the items gained, worked out from the answer's
// OBTAIN_ITEM member.
void NetworkManager::SendForItems(const char* function, Json node, ItemQueueCallback callback) {
    Request(function, std::move(node), [this, callback = std::move(callback)](Json* answer, bool isError) {
        // The gains are measured against what is owned before this answer is merged.
        std::deque<ItemQtyData> queue;
        if (!isError && answer)
            queue = DataManager::Instance().ParseToObtainItem(engine::json::member(*answer, "OBTAIN_ITEM"));
        // Capturing the locals by reference works because ResUpdateUserData runs this lambda
        // before it returns; if it ever deferred the callback, both references would dangle.
        ResUpdateUserData(answer, isError, [&queue, &callback] {
            if (callback)
                callback(std::move(queue));
        });
    });
}

// Story.

void NetworkManager::ReqStartStory(int index, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_STORY_START_V2);
    AddChildNode(node, "INDEX", index);
    Send("story", std::move(node), std::move(callback));
}

void NetworkManager::ReqClearStory(int index, const std::vector<int>& pickedChoices,
                                   ItemQueueCallback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_STORY_CLEAR_V2);
    AddChildNode(node, "INDEX", index);
    if (pickedChoices.empty()) {
        AddChildNode(node, "SELECT", "");
    } else {
        // Read once, so that every choice and DT carry the same time. Picks 2, 5, 2 at time 1000
        // give the members "2", "5" and "DT", each holding "1000". With no picks, SELECT is an
        // empty string instead of an object.
        std::string time = std::to_string(GetCurrentTime());
        Json select = Json::object();
        for (int choice : pickedChoices)
            select[std::to_string(choice)] = time;  // a choice picked twice stays one member
        select["DT"] = time;
        AddChildNode(node, "SELECT", std::move(select));
    }
    SendForItems("story", std::move(node), std::move(callback));
}

void NetworkManager::ReqSkipStory(int nextSceneNumber, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_STORY_SKIP);
    AddChildNode(node, "NEXT_SCENE_NUMBER", nextSceneNumber);
    Send("story", std::move(node), std::move(callback));
}

// A jump back to a replayed episode's scene is the same request as a skip, to that scene.
void NetworkManager::ReqJumpStory(int currentSceneNumber, Callback callback) {
    ReqSkipStory(currentSceneNumber, std::move(callback));
}

void NetworkManager::ReqBuySelect(int index, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_STORY_SELECT_BUY);
    AddChildNode(node, "INDEX", index);
    Send("story", std::move(node), std::move(callback));
}

// Hands the caller the reward found in the answer's STORY part. The continuation runs only after a
// successful merge, so a null pointer there means that the answer held no reward, not that the
// call failed.
void NetworkManager::ReqRewardSelect(int index, std::function<void(const Json* selectReward)> callback) {
    Json node = GetDefaultNode(kAPI_TYPE_STORY_SELECT_REWARD);
    AddChildNode(node, "INDEX", index);
    Request("story", std::move(node), [this, callback = std::move(callback)](Json* answer, bool isError) {
        std::optional<Json> reward;
        if (!isError && answer) {
            // contains() comes first because operator[] on a mutable JSON object would insert a
            // null STORY, which the merge below would then receive.
            if (Json* story =
                    answer->is_object() && answer->contains("STORY") ? &(*answer)["STORY"] : nullptr)
                reward = engine::json::takeOut(*story, "SELECT_REWARD");
        }
        // The pointer refers to a local of the enclosing lambda and is valid only during the call;
        // a caller that needs the reward later must copy it.
        ResUpdateUserData(answer, isError, [&reward, &callback] {
            if (callback)
                callback(reward ? &*reward : nullptr);
        });
    });
}

void NetworkManager::ReqUseHint(Callback callback) {
    Send("story", GetDefaultNode(kAPI_TYPE_STORY_USE_HINT), std::move(callback));
}

void NetworkManager::ReqInputName(const std::string& name, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_STORY_INPUT_NAME);
    // Blanks around the name are dropped before sending; a name of blanks alone goes out as an
    // empty NAME.
    AddChildNode(node, "NAME", trimmed(name));
    Send("story", std::move(node), std::move(callback));
}

void NetworkManager::ReqResetStory(Callback callback) {
    Send("story", GetDefaultNode(kAPI_TYPE_STORY_RESET), std::move(callback));
}

void NetworkManager::ReqObtainEpisodeReward(bool isAd, ItemQueueCallback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_STORY_OBTAIN_EPISODE_REWARD);
    // Sent as the number 1 or 0, as in ReqAttendanceV2, whereas the mission requests send AD as a
    // JSON boolean.
    AddChildNode(node, "AD", isAd ? 1 : 0);
    SendForItems("story", std::move(node), std::move(callback));
}

void NetworkManager::ReqSendGift(int itemCode, int characterIndex, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_STORY_SEND_GIFT);
    AddChildNode(node, "ITEM_CODE", itemCode);
    AddChildNode(node, "CHARACTER_INDEX", characterIndex);
    Send("story", std::move(node), std::move(callback));
}

// User.

void NetworkManager::ReqAttendanceV2(int index, bool isAd, ItemQueueCallback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_USER_ATTENDANCE_V2);
    AddChildNode(node, "INDEX", index);
    AddChildNode(node, "AD", isAd ? 1 : 0);
    SendForItems("user", std::move(node), std::move(callback));
}

void NetworkManager::ReqPuzzleReward(Callback callback) {
    Send("user", GetDefaultNode(kAPI_TYPE_USER_PUZZLE_REWARD), std::move(callback));
}

void NetworkManager::ReqExchangePuzzlePiece(Callback callback) {
    Send("user", GetDefaultNode(kAPI_TYPE_USER_EXCHANGE_PUZZLE_PIECE), std::move(callback));
}

void NetworkManager::ReqEquipCostume(int index, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_USER_EQUIP_CLOTHES);
    AddChildNode(node, "INDEX", index);
    Send("user", std::move(node), std::move(callback));
}

void NetworkManager::ReqShareSNS(kSNS snsType, UserShareData::kTYPE shareType, int index, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_USER_SHARE_SNS);
    // Both enums travel as their enumerator names rather than numbers, so renaming an enumerator
    // changes what the server receives.
    AddChildNode(node, "TYPE", std::string(engine::enumName(shareType)));
    AddChildNode(node, "INDEX", index);
    AddChildNode(node, "SNS_TYPE", std::string(engine::enumName(snsType)));
    Send("user", std::move(node), std::move(callback));
}

void NetworkManager::ReqReview(Callback callback) {
    Send("user", GetDefaultNode(kAPI_TYPE_USER_REVIEW), std::move(callback));
}

void NetworkManager::ReqTutorialClear(Callback callback) {
    Send("user", GetDefaultNode(kAPI_TYPE_USER_TUTORIAL_CLEAR), std::move(callback));
}

// Mission.

void NetworkManager::ReqStartMission(Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_MISSION_START);
    const UserMissionData* mission = DataManager::Instance().GetUserMissionData();
    // Without a mission record the request still goes out, with index 0.
    AddChildNode(node, "INDEX", mission ? mission->INDEX : 0);
    Send("mission", std::move(node), std::move(callback));
}

// The type of the first argument picks the operation: true or false sends kAPI_TYPE_MISSION_CHANGE
// with AD, while an int selects the overload below. Passing 1 for true would therefore request a
// free change to index 1.
void NetworkManager::ReqChangeMission(bool isShowAd, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_MISSION_CHANGE);
    AddChildNode(node, "AD", isShowAd);
    Send("mission", std::move(node), std::move(callback));
}

// Uses its own API type and sends INDEX in place of AD.
void NetworkManager::ReqChangeMission(int changeIndex, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_MISSION_FREE_CHANGE);
    AddChildNode(node, "INDEX", changeIndex);
    Send("mission", std::move(node), std::move(callback));
}

void NetworkManager::ReqReductionMission(bool isShowAd, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_MISSION_REDUCTION);
    AddChildNode(node, "AD", isShowAd);
    Send("mission", std::move(node), std::move(callback));
}

void NetworkManager::ReqFinishMission(ItemQueueCallback callback) {
    SendForItems("mission", GetDefaultNode(kAPI_TYPE_MISSION_COMPLETE), std::move(callback));
}

// Mail.

void NetworkManager::ReqOpenMail(const MailData* data, Callback callback) {
    // Mail that is already open needs no request: the callback runs at once, inside this call, so
    // callers must be ready for it before ReqOpenMail returns.
    if (data && data->OPEN_DT != 0) {
        if (callback)
            callback();
        return;
    }
    Json node = GetDefaultNode(kAPI_TYPE_MAIL_OPEN);
    // A null pointer leaves MAIL_ID out, which addresses all mail. The id is sent as text, which
    // keeps every digit of a 64-bit value.
    if (data)
        AddChildNode(node, "MAIL_ID", std::to_string(data->MAIL_ID));
    Send("mail", std::move(node), std::move(callback));
}

void NetworkManager::ReqObtainMail(std::int64_t mailId, const std::vector<MailSelection>& selections,
                                   ItemQueueCallback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_MAIL_OBTAIN);
    if (mailId != 0)
        AddChildNode(node, "MAIL_ID", std::to_string(mailId));
    if (!selections.empty()) {
        // Builds one member per mail, with its picks keyed by position to keep the choice order:
        // mail 42 with two items gives "42" holding "0" and "1", each with ITEM_CODE and QTY. If
        // the same mail id appears twice, the later selection replaces the earlier one.
        Json selected = Json::object();
        for (const auto& selection : selections) {
            Json picks = Json::object();
            for (std::size_t i = 0; i < selection.m_Items.size(); ++i)
                picks[std::to_string(i)] = {{"ITEM_CODE", selection.m_Items[i].ITEM_CODE},
                                            {"QTY", selection.m_Items[i].QTY}};
            selected[std::to_string(selection.m_MailId)] = std::move(picks);
        }
        AddChildNode(node, "SELECTED_ITEM", std::move(selected));
    }
    SendForItems("mail", std::move(node), std::move(callback));
}

void NetworkManager::ReqDeleteMail(std::int64_t mailId, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_MAIL_DELETE);
    // Id 0 is not sent as a value; leaving MAIL_ID out is what stands for all mail.
    if (mailId != 0)
        AddChildNode(node, "MAIL_ID", std::to_string(mailId));
    Send("mail", std::move(node), std::move(callback));
}

// Collects the mail whose time window does not contain the current server time and sends the ids
// in a single update.
void NetworkManager::ReqClearInvalidMail(Callback callback) {
    const std::vector<MailData>* mails = DataManager::Instance().UserMailData();
    // Mail times are server-clock instants: compared with the server clock, not the local wall clock. The
    // server judges again and keeps whatever is still valid by its own clock.
    std::int64_t now = GetCurrentTime();
    Json invalid = Json::object();
    if (mails) {
        for (const auto& mail : *mails) {
            // Both times at 0 mean no time limit. Otherwise both ends are included: with STDT 100
            // and EDDT 200, a now of 200 is still valid and 201 is not.
            bool valid = (mail.STDT == 0 && mail.EDDT == 0) || (mail.STDT <= now && now <= mail.EDDT);
            if (!valid)
                invalid[std::to_string(mail.MAIL_ID)] = nullptr;
        }
    }
    // Covers both a missing mail list and one with nothing to clear: the callback runs at once and
    // no request is sent.
    if (invalid.empty()) {
        if (callback)
            callback();
        return;
    }
    // This goes through the general record update rather than the "mail" function, so it carries
    // API type 0 and not one of the mail types.
    Json node = GetDefaultNode(0);
    AddChildNode(node, "MAIL", std::move(invalid));
    RequestUpdate(
        std::move(node),
        [this](Json* answer, bool isError, Callback endCallback) {
            ResUpdateUserData(answer, isError, endCallback);
        },
        std::move(callback));
}

// Shop.

void NetworkManager::ReqPurchase(int index, Callback callback) {
    // The lambda takes a bool, so it fits only the other overload and the call does not recurse.
    // This form reports success alone; a failed purchase ends without a call back.
    ReqPurchase(index, [callback = std::move(callback)](bool isError) {
        if (!isError && callback)
            callback();
    });
}

// Unlike most requests, this one calls back on failure too, so a caller can undo its waiting
// state.
void NetworkManager::ReqPurchase(int index, std::function<void(bool isError)> callback) {
    Json node = GetDefaultNode(kAPI_TYPE_SHOP_PURCHASE);
    AddChildNode(node, "INDEX", index);
    Request("shop", std::move(node),
            [this, index, callback = std::move(callback)](Json* answer, bool isError) {
                bool merged = false;
                // ResUpdateUserData returns nothing, so its continuation serves as the success
                // signal. merged stays false for a failed call as well as for an ERROR answer,
                // which isError alone would not show.
                ResUpdateUserData(answer, isError, [&merged] { merged = true; });
                // The caller is told first, with the record already merged; the purchase report
                // and the new-mail notice follow, and only for a merged purchase.
                if (callback)
                    callback(!merged);
                if (merged) {
                    m_Environment->ReportPurchase(index);
                    m_Environment->Notify(UserNotice::LobbyCheckNewMail);
                }
            });
}

void NetworkManager::ReqSellClothes(int itemCode, Callback callback) {
    Json node = GetDefaultNode(kAPI_TYPE_SHOP_SELL_CLOTHES);
    AddChildNode(node, "ITEM_CODE", itemCode);
    Send("shop", std::move(node), std::move(callback));
}

void NetworkManager::ReqShopRewardedAd(Callback callback) {
    Send("shop", GetDefaultNode(kAPI_TYPE_SHOP_REWARDED_AD), std::move(callback));
}

void NetworkManager::ReqOfferwall(const std::string& name, int reward) {
    Json node = GetDefaultNode(kAPI_TYPE_SHOP_OFFERWALL);
    AddChildNode(node, "NAME", name);
    AddChildNode(node, "REWARD", reward);
    // No continuation is passed: the answer is still merged into the record, but the caller is not
    // told of the outcome.
    Send("shop", std::move(node), nullptr);
}
