/*
 * Puts a scriptable game behind UserEnvironment so that tests can drive a DataManager. Calls that
 * change the game are counted, appended or stored in public members, while most questions are
 * answered from members the test fills in first. Mission and server text answers follow fixed
 * rules instead. PushShop feeds back into IsShopLive, so the record meets its own effect at the
 * next question.
 */
#pragma once
// A user environment that records what the record asks of the game and answers from small tables.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/user/user_environment.h"

// Lets GoogleTest print enum names when a comparison of m_Notices fails.
inline void PrintTo(UserNotice notice, std::ostream* out) {
    *out << engine::enumName(notice);
}

class RecordingEnvironment : public UserEnvironment {
public:
    void Notify(UserNotice notice) override { m_Notices.push_back(notice); }
    void SetAdsIgnore(bool ignore) override { m_AdsIgnore = ignore; }
    bool IsShopLive() const override { return m_ShopLive; }
    // Stays live until the test resets m_ShopLive, so a caller that checks IsShopLive first pushes
    // only once.
    void PushShop() override {
        m_ShopLive = true;
        ++m_ShopPushes;
    }
    void ShowToast(int serverText) override { m_Toasts.push_back(serverText); }
    std::string LanguageId() const override { return m_Language; }
    std::string ServerText(int number) const override { return "text " + std::to_string(number); }
    std::optional<UserItemInfo> FindItem(int itemCode) const override {
        auto found = m_Items.find(itemCode);
        if (found == m_Items.end())
            return std::nullopt;
        return found->second;
    }
    // Rows 1 to 3 exist; 0 and 9, for example, are answered as missing.
    bool HasMission(int index) const override { return index >= 1 && index <= 3; }
    // Predictable, yet never the excluded row: excluding 2 gives 3, anything else gives 2.
    int PickMission(int excludeIndex) override { return excludeIndex == 2 ? 3 : 2; }
    int CurrentDirectionIndex() const override { return m_Playing; }
    std::int64_t ServerNow() const override { return m_Now; }
    int UtcOffsetMinutesAt(std::int64_t) const override { return m_OffsetMinutes; }
    void ClearTick() override { ++m_TickClears; }
    // An unknown key reads as empty text, just like a key saved with empty text.
    std::string LoadPreference(std::string_view key) const override {
        auto found = m_Preferences.find(std::string(key));
        return found == m_Preferences.end() ? std::string() : found->second;
    }
    void SavePreference(std::string_view key, std::string_view text) override {
        m_Preferences[std::string(key)] = std::string(text);
    }

    std::vector<UserNotice> m_Notices;
    bool m_AdsIgnore = false;
    bool m_ShopLive = false;
    int m_ShopPushes = 0;
    std::vector<int> m_Toasts;
    std::string m_Language = "Korean";
    std::map<int, UserItemInfo> m_Items;
    int m_Playing = 0;
    std::int64_t m_Now = 0;
    int m_OffsetMinutes = 0;
    int m_TickClears = 0;
    std::map<std::string, std::string> m_Preferences;
};
