#pragma once
// The game's one client of the function service. Every change of the player's state is one named call with
// the common envelope; the answer is merged into DataManager's record in a fixed order before the caller's
// continuation runs. A failed call or an error answer ends silently (the continuation does not run), except
// the duplicate-access error, which shows a popup that quits the game.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/server/server_environment.h"
#include "game/user/setting_data.h"
#include "game/user/small_records.h"
#include "game/user/user_data.h"

namespace sdk {
class FunctionService;
}

class NetworkManager : public engine::Component {
    ENGINE_COMPONENT(NetworkManager, engine::Component)
public:
    using Json = nlohmann::ordered_json;
    // The parsed answer (nullptr on failure) and whether the call failed.
    using ResponseCallback = std::function<void(Json* answer, bool isError)>;
    using Callback = std::function<void()>;
    using ItemQueueCallback = std::function<void(std::deque<ItemQtyData>)>;

    // API types (the same number means different operations under different function names).
    static constexpr int kAPI_TYPE_USER_GET_ALL = 1;
    static constexpr int kAPI_TYPE_USER_PUZZLE_REWARD = 3;
    static constexpr int kAPI_TYPE_USER_EQUIP_CLOTHES = 4;
    static constexpr int kAPI_TYPE_USER_SHARE_SNS = 5;
    static constexpr int kAPI_TYPE_USER_REVIEW = 6;
    static constexpr int kAPI_TYPE_USER_EXCHANGE_PUZZLE_PIECE = 7;
    static constexpr int kAPI_TYPE_USER_TUTORIAL_CLEAR = 8;
    static constexpr int kAPI_TYPE_USER_ATTENDANCE_V2 = 12;
    static constexpr int kAPI_TYPE_MAIL_OPEN = 1;
    static constexpr int kAPI_TYPE_MAIL_OBTAIN = 2;
    static constexpr int kAPI_TYPE_MAIL_DELETE = 3;
    static constexpr int kAPI_TYPE_STORY_SEND_GIFT = 2;
    static constexpr int kAPI_TYPE_STORY_SELECT_BUY = 3;
    static constexpr int kAPI_TYPE_STORY_SELECT_REWARD = 4;
    static constexpr int kAPI_TYPE_STORY_INPUT_NAME = 6;
    static constexpr int kAPI_TYPE_STORY_RESET = 7;
    static constexpr int kAPI_TYPE_STORY_USE_HINT = 8;
    static constexpr int kAPI_TYPE_STORY_SKIP = 9;
    static constexpr int kAPI_TYPE_STORY_OBTAIN_EPISODE_REWARD = 10;
    static constexpr int kAPI_TYPE_STORY_CLEAR_V2 = 11;
    static constexpr int kAPI_TYPE_STORY_START_V2 = 12;
    static constexpr int kAPI_TYPE_SHOP_PURCHASE = 1;
    static constexpr int kAPI_TYPE_SHOP_SELL_CLOTHES = 2;
    static constexpr int kAPI_TYPE_SHOP_REWARDED_AD = 3;
    static constexpr int kAPI_TYPE_SHOP_OFFERWALL = 4;
    static constexpr int kAPI_TYPE_MISSION_START = 1;
    static constexpr int kAPI_TYPE_MISSION_CHANGE = 2;
    static constexpr int kAPI_TYPE_MISSION_REDUCTION = 3;
    static constexpr int kAPI_TYPE_MISSION_COMPLETE = 4;
    static constexpr int kAPI_TYPE_MISSION_FREE_CHANGE = 5;

    static constexpr int kERROR_HACKING_STORY = 5000;
    static constexpr int kERROR_HACKING_SELECT = 6000;
    static constexpr int kERROR_HACKING_AD_VIEW = 7000;
    static constexpr int kERROR_DUPLICATE_ACCESS = 9000;
    static constexpr int kTEXT_DUPLICATE_ACCESS = 999999;

    enum class kSNS { Instagram = 0, Twitter = 1 };

    // A pick of the mail selection popup: the mail and the chosen items in choice order.
    struct MailSelection {
        std::int64_t m_MailId = 0;
        std::vector<ItemQtyData> m_Items;
    };

    // The live instance, or nullptr.
    static NetworkManager* Instance();

    void onCreate() override;
    void onDestroy() override;

    void SetEnvironment(std::shared_ptr<ServerEnvironment> environment);
    ServerEnvironment& Environment() const { return *m_Environment; }
    // The function service; it must outlive the manager.
    void SetFunctionService(sdk::FunctionService* service) { m_Functions = service; }
    sdk::FunctionService* FunctionsInstance() const { return m_Functions; }
    // A call unanswered after this long ends as a failed call (the transport's own time-out is the same).
    void SetCallTimeoutSeconds(double seconds) { m_CallTimeoutSeconds = seconds; }

    // The call routine and its start on this object. `node` empty = no envelope (the empty string is sent).
    engine::Routine RequestFunction(std::string function, std::optional<Json> node,
                                    ResponseCallback callback);
    void Request(std::string function, std::optional<Json> node, ResponseCallback callback);
    // Ends every request in flight (a restart): each call is cancelled, the overlay's count is given back at
    // once, and no answer is merged and no callback runs, so nothing of the torn-down screens is touched.
    void EndRequests();
    int RequestsInFlight() const { return m_InFlight; }
    void RequestUpdate(Json node,
                       std::function<void(Json* answer, bool isError, Callback endCallback)> callback,
                       Callback endCallback);

    Json GetDefaultNode(int apiType) const;
    static Json& AddChildNode(Json& node, const std::string& key, Json value);

    // The answer merge: nothing on failure; the error object's handling; else the parts in the fixed order,
    // then the callback.
    void ResUpdateUserData(Json* answer, bool isError, Callback callback);

    // The server clock: milliseconds since the epoch, and the same instant as local wall-clock milliseconds.
    std::int64_t GetCurrentTime() const;
    std::int64_t GetLocalCurrentTime() const;

    // Server status and the whole record.
    void ReqGetServerData(std::function<void(bool isError)> callback);
    // The sign-in fetch of the whole record (with the prologue's name, once); the record then replaces the
    // copy and the login type is stored.
    void ReqUserGetAll(SettingData::kLOGIN_TYPE loginType, std::function<void(bool isError)> callback);

    // Story.
    void ReqStartStory(int index, Callback callback);
    void ReqClearStory(int index, const std::vector<int>& pickedChoices, ItemQueueCallback callback);
    void ReqSkipStory(int nextSceneNumber, Callback callback);
    void ReqJumpStory(int currentSceneNumber, Callback callback);
    void ReqBuySelect(int index, Callback callback);
    void ReqRewardSelect(int index, std::function<void(const Json* selectReward)> callback);
    void ReqUseHint(Callback callback);
    void ReqInputName(const std::string& name, Callback callback);
    void ReqResetStory(Callback callback);
    // The continuation receives the granted reward (for the item popup).
    void ReqObtainEpisodeReward(bool isAd, ItemQueueCallback callback);
    void ReqSendGift(int itemCode, int characterIndex, Callback callback);

    // User.
    void ReqAttendanceV2(int index, bool isAd, ItemQueueCallback callback);
    void ReqPuzzleReward(Callback callback);
    void ReqExchangePuzzlePiece(Callback callback);
    void ReqEquipCostume(int index, Callback callback);
    void ReqShareSNS(kSNS snsType, UserShareData::kTYPE shareType, int index, Callback callback);
    void ReqReview(Callback callback);
    void ReqTutorialClear(Callback callback);

    // Mission.
    void ReqStartMission(Callback callback);
    void ReqChangeMission(bool isShowAd, Callback callback);
    void ReqChangeMission(int changeIndex, Callback callback);
    void ReqReductionMission(bool isShowAd, Callback callback);
    void ReqFinishMission(ItemQueueCallback callback);

    // Mail (id 0 = all mail).
    void ReqOpenMail(const MailData* data, Callback callback);
    void ReqObtainMail(std::int64_t mailId, const std::vector<MailSelection>& selections,
                       ItemQueueCallback callback);
    void ReqDeleteMail(std::int64_t mailId, Callback callback);
    void ReqClearInvalidMail(Callback callback);

    // Shop.
    void ReqPurchase(int index, Callback callback);
    void ReqPurchase(int index, std::function<void(bool isError)> callback);
    void ReqSellClothes(int itemCode, Callback callback);
    void ReqShopRewardedAd(Callback callback);
    void ReqOfferwall(const std::string& name, int reward);

    SettingData::kLOGIN_TYPE m_LoginType = SettingData::kLOGIN_TYPE::None;

private:
    // Sends `node` to `function` and merges the answer; then `callback`.
    void Send(const char* function, Json node, Callback callback);
    void SendForItems(const char* function, Json node, ItemQueueCallback callback);

    std::shared_ptr<ServerEnvironment> m_Environment = std::make_shared<ServerEnvironment>();
    sdk::FunctionService* m_Functions = nullptr;
    double m_CallTimeoutSeconds = 30.0;
    // Requests started and not yet ended; EndRequests() moves to the next generation and ends the older ones.
    int m_InFlight = 0;
    int m_Generation = 0;
};
STORY_ENUM_NAMES(NetworkManager::kSNS, Instagram, Twitter)
