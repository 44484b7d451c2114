#pragma once
// The client's copy of the player's record, the server status and the device records. The record is changed
// only by merging server answers (ParseTo*), by fixed rules per part; screens ask the state questions below
// instead of reading the lists.
#include <cstdint>
#include <deque>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/user/purchase_history.h"
#include "game/user/server_data.h"
#include "game/user/setting_data.h"
#include "game/user/user_data.h"
#include "game/user/user_environment.h"

class DataManager {
public:
    using Json = nlohmann::ordered_json;

    enum class kGIFT_STATE { Usable = 0, InvalidItem = 1, InvalidTarget = 2, Duplicate = 3 };

    static constexpr int kVERSION = 8;  // this client's version code
    static constexpr int kITEM_STONE_FIRST = 196;
    static constexpr int kITEM_STONE_LAST = 199;
    static constexpr int kITEM_GEM = 200;
    static constexpr int kITEM_HINT = 201;
    static constexpr int kSHOP_INDEX_AD_REMOVE = 202;
    static constexpr int kITEM_TICKET = 211;

    // The process's instance, created on first use; Dispose() drops it (a restart).
    static DataManager& Instance();
    static void Dispose();
    // The environment every instance that Instance() makes starts with (the first one and the one after a
    // restart); nullptr = the quiet default. The live instance keeps its own until it is disposed.
    static void SetDefaultEnvironment(std::shared_ptr<UserEnvironment> environment);

    DataManager();
    explicit DataManager(std::shared_ptr<UserEnvironment> environment);

    void SetEnvironment(std::shared_ptr<UserEnvironment> environment);
    UserEnvironment& Environment() const { return *m_Environment; }

    // Device records.
    void LoadSettingData();
    void SaveSettingData();
    SettingData& GetSettingData() { return m_SettingData; }
    LocalData& GetLocalData() { return m_LocalData; }
    int Lobby_Char_Code();
    void UpdateLobbyCharCode(int charCode);

    // Server status.
    void SetServerData(const Json& node);
    void ParseToServerData(const Json* node);
    bool HasServerData() const { return m_ServerData.has_value(); }
    const ServerData* GetServerData() const { return m_ServerData ? &*m_ServerData : nullptr; }
    std::int64_t ServerDT() const { return m_ServerData ? m_ServerData->DT : 0; }
    void SetServerDT(std::int64_t dt);
    // The local-day offset the server counts days by (answered with its clock), in minutes; the device's own
    // offset until the server has answered one.
    int DayOffsetMinutesAt(std::int64_t epochMs) const;

    // The user record. The ParseTo* take the part itself (nullptr = the part is missing).
    void SetUserData(const Json& node, SettingData::kLOGIN_TYPE type);
    void ParseToItem(const Json* node, bool isShowEffect);
    void ParseToUsedItem(const Json* node, bool isShowEffect);
    void ParseToStory(const Json* node);
    void ParseToShare(const Json* node);
    void ParseToMail(const Json* node);
    // The remaining members of a partial answer overwrite the plain fields of the record.
    void ParseToUserFields(const Json& node);
    // A successful answer, merged in the fixed order: USED_ITEM; ITEM with notifications; STORY; SHARE; MAIL;
    // PURCHASE; SERVER; then every remaining member overwrites the plain fields. Takes the parts out of
    // `answer`.
    void ApplyPartialUpdate(Json& answer);
    std::deque<ItemQtyData> ParseToObtainItem(const Json* node) const;
    // Forgets the record (sign-out, tests).
    void ClearUserData();

    bool HasUserData() const { return m_UserData.has_value(); }
    UserData* GetUserData() { return m_UserData ? &*m_UserData : nullptr; }
    const UserData* GetUserData() const { return m_UserData ? &*m_UserData : nullptr; }
    StoryData* UserStoryData() { return m_UserData ? &m_UserData->STORY : nullptr; }
    UserAttendanceData* GetUserAttendanceData() { return m_UserData ? &m_UserData->ATTENDANCE : nullptr; }
    std::vector<MailData>* UserMailData() { return m_UserData ? &m_UserData->MAIL : nullptr; }
    AdData* UserAdData() { return m_UserData ? &m_UserData->AD : nullptr; }
    // Picks a mission row first when the record has none.
    UserMissionData* GetUserMissionData();
    PurchaseHistory& GetPurchaseHistory() { return m_PurchaseHistory; }

    // Items.
    int GetItemQty(int itemCode) const;
    bool HasItemQty(int itemCode, int qty, bool isShowShopPopup);
    bool HasItemQty(const PayData& data, bool isShowShopPopup);
    std::vector<ItemQtyData> GetUserItems(int itemType) const;

    // Story.
    bool IsClearStory(int index) const;
    bool IsClearStoryAll(int index) const;
    bool HasPurchaseStory(int storyIndex) const;
    bool IsPurchaseStoryAll(int index) const { return HasPurchaseStory(index); }
    bool HasPurchaseSelect(int selectIndex) const;
    bool IsSuccessCritical(int index) const;
    bool IsSelectedIndex(int index) const;
    bool IsEarnEpisodeReward() const;
    bool IsEndingCondition(const DirectionData* data);

    // Characters and gifts.
    int GetFavor(int characterIndex) const;
    kGIFT_STATE IsUsableGiftItem(int itemCode, int characterIndex) const;

    // Daily and timed things.
    bool IsValidAttendance() const;
    // The mission row index of the current mission; 0 when the table has no such row.
    int GetCurrentMissionIndex();
    std::int64_t GetRemainMissionSeconds() const;

    // Mail.
    std::vector<MailData> GetValidMailList() const;
    bool IsObtainableMail() const;
    const MailData* GetLastMailData() const;
    // The mail with that id, or nothing.
    const MailData* GetMailData(std::int64_t mailId) const;

    int PrologueLastIndex = 0;
    std::optional<int> m_ServerDayOffsetMinutes;
    std::string PrologueName;

private:
    void MergeItems(std::vector<ItemQtyData>& list, const Json& node, bool isUsed, bool isShowEffect);
    void NotifyItemChange(int itemCode);

    std::shared_ptr<UserEnvironment> m_Environment;
    SettingData m_SettingData;
    std::optional<UserData> m_UserData;
    std::optional<ServerData> m_ServerData;
    LocalData m_LocalData;
    PurchaseHistory m_PurchaseHistory;
};
STORY_ENUM_NAMES(DataManager::kGIFT_STATE, Usable, InvalidItem, InvalidTarget, Duplicate)
