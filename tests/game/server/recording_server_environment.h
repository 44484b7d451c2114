/*
 * Plays the game's side towards the network manager in tests. What the protocol tells the game is
 * stored in public fields for a test to read afterwards, while what it asks is answered from
 * fields a test may set beforehand, from the manager's clock or from fixed values.
 */
#pragma once
// A server environment that records what the protocol asks of the game; the record's clock is the
// manager's own server clock.
#include <map>
#include <string>
#include <vector>

#include "game/server/network_manager.h"
#include "game/server/server_environment.h"
#include "tests/game/user/recording_environment.h"

class RecordingServerEnvironment : public ServerEnvironment {
public:
    void Notify(UserNotice notice) override { m_Notices.push_back(notice); }
    void SetAdsIgnore(bool ignore) override { m_AdsIgnore = ignore; }
    // Missions start at 1, so the index that PickMission gives exists and 0 does not.
    bool HasMission(int index) const override { return index >= 1; }
    int PickMission(int excludeIndex) override { return 1; }
    std::int64_t ServerNow() const override {
        // Reads 0 while there is no NetworkManager, so the clock can be asked before one is
        // created.
        return NetworkManager::Instance() ? NetworkManager::Instance()->GetCurrentTime() : 0;
    }
    int UtcOffsetMinutesAt(std::int64_t) const override { return m_OffsetMinutes; }
    void ClearTick() override { m_Tick = 0.0; }
    // Preferences are not kept: a load after a save still gives empty text.
    std::string LoadPreference(std::string_view key) const override { return {}; }
    void SavePreference(std::string_view key, std::string_view text) override {}

    void ShowNetworkProgress() override { ++m_ProgressShown; }
    void HideNetworkProgress() override { ++m_ProgressHidden; }
    void ShowQuitPopup(int bundleText) override { m_QuitPopups.push_back(bundleText); }
    double Tick() const override { return m_Tick; }
    std::string GetUUID() const override { return m_Uuid; }
    void ReportPurchase(int shopIndex) override { m_Purchases.push_back(shopIndex); }

    std::vector<UserNotice> m_Notices;
    bool m_AdsIgnore = false;
    int m_OffsetMinutes = 0;
    double m_Tick = 0.0;
    std::string m_Uuid;
    int m_ProgressShown = 0;
    int m_ProgressHidden = 0;
    std::vector<int> m_QuitPopups;
    std::vector<int> m_Purchases;
};
