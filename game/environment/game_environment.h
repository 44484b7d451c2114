#pragma once
// The record's and the protocol's outside needs on the running game: notices to registered screens by their
// class name, the network overlay, the quit popup, toasts, texts, tables, the screen stack's tick and the
// server clock, stored preferences. What belongs to parts of the game built later (the signed-in user's id,
// the ad flag, the shop, analytics, the story director) goes through GameEnvironmentHooks, quiet until set.
#include <functional>
#include <string>
#include <string_view>

#include "game/frame/action.h"
#include "game/server/server_environment.h"

namespace sdk {
class AuthService;
}

struct GameEnvironmentHooks {
    // The signed-in user's id ("" when nobody is signed in); unset = the sign-in wrapper's current user.
    std::function<std::string()> m_UserId;
    // The ad manager's ads-ignore flag.
    ActionOf<bool> m_SetAdsIgnore;
    // Whether the shop is open; unset = whether a layer of class UIShop is registered.
    std::function<bool()> m_IsShopLive;
    // Opens the shop.
    Action m_PushShop;
    // The analytics report of a purchase with the game's currency (shop row index).
    ActionOf<int> m_ReportPurchase;
    // The direction sequence the story director plays now; unset = 0.
    std::function<int()> m_CurrentDirectionIndex;

    static GameEnvironmentHooks& Get();
    // A user-id source reading the sign-in service's current user; `auth` must outlive its use.
    static std::function<std::string()> UserIdOf(const sdk::AuthService* auth);
};

class GameEnvironment : public ServerEnvironment {
public:
    // Where a notice goes: the receiving screen's class and the value name of its kNOTIFY enum.
    struct NoticeTarget {
        std::string_view m_Screen;
        std::string_view m_Notify;
    };
    static NoticeTarget TargetOf(UserNotice notice);

    void Notify(UserNotice notice) override;
    void SetAdsIgnore(bool ignore) override;
    bool IsShopLive() const override;
    void PushShop() override;
    void ShowToast(int serverText) override;

    std::string LanguageId() const override;
    std::string ServerText(int number) const override;

    std::optional<UserItemInfo> FindItem(int itemCode) const override;
    bool HasMission(int index) const override;
    int PickMission(int excludeIndex) override;
    int CurrentDirectionIndex() const override;

    // The server clock once a server status is known; the device clock before that.
    std::int64_t ServerNow() const override;
    void ClearTick() override;
    double Tick() const override;

    std::string LoadPreference(std::string_view key) const override;
    void SavePreference(std::string_view key, std::string_view text) override;

    // Several requests may run at once: the overlay shows with the first and hides when the last ends.
    void ShowNetworkProgress() override;
    void HideNetworkProgress() override;
    int RunningRequests() const { return m_RunningRequests; }
    void ShowQuitPopup(int bundleText) override;
    std::string GetUUID() const override;
    void ReportPurchase(int shopIndex) override;

private:
    int m_RunningRequests = 0;
};
