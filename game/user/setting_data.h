/*
 * Defines what the device remembers between runs, as two records stored under separate names.
 * DataManager loads both together but saves them separately, so changing the lobby character does
 * not write the settings.
 */
#pragma once
// The two records kept on the device: settings and local data.
#include "engine/core/enum_names.h"
#include "engine/json/record.h"

struct SettingData {
    enum class kLOGIN_TYPE {
        None = 0,
        Google = 1,
        PlayGames = 2,
        Facebook = 3,
        Twitter = 4,
        Guest = 5,
        Apple = 6,
        GameCenter = 7
    };
    // Set and saved by DataManager::SetUserData whenever a full user record is accepted.
    kLOGIN_TYPE LOGIN_TYPE = kLOGIN_TYPE::None;
    bool VIB = true;
    // Both volumes are kept within 0..1 on loading; a direct write through GetSettingData is not
    // checked.
    float BGM_VOLUMN = 1.0f;
    float SFX_VOLUMN = 1.0f;
    bool PUSH = true;
    bool IS_FIRST_CONNECTION = true;
    bool IS_CHECK_POLICY = false;
    bool IS_PERSONAL_AD = false;
    bool IS_DO_NOT_SELL = false;
    int LOADING_INDEX = 0;
    bool IS_AGE_RESTRICTED_USER = true;
    STORY_RECORD(SettingData, LOGIN_TYPE, VIB, BGM_VOLUMN, SFX_VOLUMN, PUSH, IS_FIRST_CONNECTION,
                 IS_CHECK_POLICY, IS_PERSONAL_AD, IS_DO_NOT_SELL, LOADING_INDEX, IS_AGE_RESTRICTED_USER)
    bool operator==(const SettingData&) const = default;
};
STORY_ENUM_NAMES(SettingData::kLOGIN_TYPE, None, Google, PlayGames, Facebook, Twitter, Guest, Apple,
                 GameCenter)

struct LocalData {
    // 0 or below means none chosen; Lobby_Char_Code then answers 1.
    int LOBBY_CHAR_CODE = 0;
    STORY_RECORD(LocalData, LOBBY_CHAR_CODE)
    bool operator==(const LocalData&) const = default;
};
