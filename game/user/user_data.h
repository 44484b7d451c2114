#pragma once
// The player's record as the server keeps it. Times are epoch milliseconds.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/json/record.h"
#include "game/user/small_records.h"

struct UserClearData {
    int INDEX = 0;  // direction sequence
    int ROUND = 0;  // play-through in which it was cleared
    std::int64_t DT = 0;
    std::vector<int> SELECT;  // choice indexes taken in it
    STORY_RECORD(UserClearData, INDEX, ROUND, DT, SELECT)
    bool operator==(const UserClearData&) const = default;
};

struct GiftData {
    int CHAR_CODE = 0;
    std::vector<int> ITEM;  // item codes given to that character
    STORY_RECORD(GiftData, CHAR_CODE, ITEM)
    bool operator==(const GiftData&) const = default;
};

struct StoryData {
    std::vector<UserClearData> CLEAR;
    std::vector<IndexQtyData> CRITICAL;  // QTY 1 = success, 0 = failure
    std::vector<IndexTimeData> PURCHASE_SELECT;
    std::vector<IndexTimeData> PURCHASE_STORY;
    std::vector<IndexQtyData> FAVOR;  // INDEX = character code
    std::vector<GiftData> GIFT;
    int SCENE_NUMBER = 0;
    int REWARD_SCENE_NUMBER = 0;  // non-zero while an episode reward is waiting
    int ROUND = 0;
    STORY_RECORD(StoryData, CLEAR, CRITICAL, PURCHASE_SELECT, PURCHASE_STORY, FAVOR, GIFT, SCENE_NUMBER,
                 REWARD_SCENE_NUMBER, ROUND)
    bool operator==(const StoryData&) const = default;
};

struct UserShareData {
    enum class kTYPE { Clothes = 0, Illust = 1 };
    kTYPE TYPE = kTYPE::Clothes;
    int INDEX = 0;
    std::int64_t INSTAGRAM_DT = 0;  // 0 = not yet shared there
    std::int64_t TWITTER_DT = 0;
    STORY_RECORD(UserShareData, TYPE, INDEX, INSTAGRAM_DT, TWITTER_DT)
    bool operator==(const UserShareData&) const = default;
};
STORY_ENUM_NAMES(UserShareData::kTYPE, Clothes, Illust)

struct MailLocalizationData {
    std::string LANGUAGE;
    std::string TITLE;
    std::string MESSAGE;
    std::string OPEN_URL;
    STORY_RECORD(MailLocalizationData, LANGUAGE, TITLE, MESSAGE, OPEN_URL)
    bool operator==(const MailLocalizationData&) const = default;
};

class UserEnvironment;

struct MailData {
    // Values other than PuzzleReward are ordinary mails.
    enum class kTYPE { Normal = 0, PuzzleReward = 10 };
    kTYPE TYPE = kTYPE::Normal;
    std::int64_t STDT = 0;
    std::int64_t EDDT = 0;
    std::int64_t MAIL_ID = 0;
    std::int64_t OPEN_DT = 0;    // 0 = unread
    std::int64_t OBTAIN_DT = 0;  // 0 = rewards not yet taken
    std::vector<MailLocalizationData> LOCALIZATION;
    std::vector<ItemQtyData> REWARD;
    STORY_RECORD(MailData, TYPE, STDT, EDDT, MAIL_ID, OPEN_DT, OBTAIN_DT, LOCALIZATION, REWARD)
    bool operator==(const MailData&) const = default;

    // Server texts 7004 / 7005 for puzzle rewards; else the entry of the current language, else the first.
    std::string GetTitle() const;
    std::string GetMessage() const;
};
STORY_ENUM_NAMES(MailData::kTYPE, Normal, PuzzleReward)

struct AdData {
    std::int64_t SHOP_AD_EDDT = 0;
    int SHOP_AD_COUNT = 0;
    STORY_RECORD(AdData, SHOP_AD_EDDT, SHOP_AD_COUNT)
    bool operator==(const AdData&) const = default;
};

struct UserAttendanceData {
    int INDEX = 0;
    int COUNT = 0;
    std::int64_t DT = 0;  // time of the last attendance
    STORY_RECORD(UserAttendanceData, INDEX, COUNT, DT)
    bool operator==(const UserAttendanceData&) const = default;
};

struct UserMissionData {
    int INDEX = 0;
    std::int64_t EDDT = 0;     // when it completes
    std::int64_t AD_EDDT = 0;  // end of the advertisement cool-down
    std::int64_t COUNT = 0;
    STORY_RECORD(UserMissionData, INDEX, EDDT, AD_EDDT, COUNT)
    bool operator==(const UserMissionData&) const = default;
};

struct UserData {
    std::int64_t ACTIVE_DT = 0;
    std::int64_t CRDT = 0;
    std::int64_t DT = 0;
    std::int64_t REVIEW = 0;
    std::string NAME;
    std::string PREV_NAME;
    AdData AD;
    UserAttendanceData ATTENDANCE;
    int CLOTHES_INDEX = 0;
    std::int64_t PUZZLE_REWARD_DT = 0;
    std::vector<ItemQtyData> ITEM;
    std::vector<ItemQtyData> USED_ITEM;
    std::vector<IndexTimeData> SELECT;
    std::vector<UserShareData> SHARE;
    std::vector<MailData> MAIL;
    UserMissionData MISSION;
    StoryData STORY;
    std::int64_t TUTORIAL = 0;
    bool IS_DO_NOT_SELL = false;
    bool IS_BAN = false;
    STORY_RECORD(UserData, ACTIVE_DT, CRDT, DT, REVIEW, NAME, PREV_NAME, AD, ATTENDANCE, CLOTHES_INDEX,
                 PUZZLE_REWARD_DT, ITEM, USED_ITEM, SELECT, SHARE, MAIL, MISSION, STORY, TUTORIAL,
                 IS_DO_NOT_SELL, IS_BAN)
    bool operator==(const UserData&) const = default;

    // NAME when not empty, else PREV_NAME.
    const std::string& Name() const { return NAME.empty() ? PREV_NAME : NAME; }
};
