#pragma once
// What the user record and its rules need from the rest of the game: screen notifications, the ad manager's
// flag, the shop, texts, tables, the server clock and stored preferences. The game wires it to the screen
// stack, the table store and the network manager; tests record what is asked. Every operation has a quiet
// default, so the record works on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/enum_names.h"

// The screen notifications the record sends.
enum class UserNotice {
    TopBarUpdateCash,    // UITopBar.kNOTIFY.UpdateCash
    TopBarUpdateHint,    // UITopBar.kNOTIFY.UpdateHint
    TopBarUpdateTicket,  // UITopBar.kNOTIFY.UpdateTicket
    ShopRefreshTopBar,   // UIShop.kNOTIFY.RefreshTopBar
    ShopShowPackage,     // UIShop.kNOTIFY.ShowPackage
    LobbyCheckNewMail,   // UILobby.kNOTIFY.CheckNewMail
};
STORY_ENUM_NAMES(UserNotice, TopBarUpdateCash, TopBarUpdateHint, TopBarUpdateTicket, ShopRefreshTopBar,
                 ShopShowPackage, LobbyCheckNewMail)

// The item table's answer about one item code.
struct UserItemInfo {
    int ITEM_TYPE = 0;  // ItemData.kTYPE value (Gift = 2, Object = 3, Clothes = 4, ...)
    int CHAR_CODE = 0;  // 1 = any character
};

class UserEnvironment {
public:
    virtual ~UserEnvironment() = default;

    virtual void Notify(UserNotice notice) {}
    // The ad manager's ads-ignore flag (the ad-removal item).
    virtual void SetAdsIgnore(bool ignore) {}

    virtual bool IsShopLive() const { return false; }
    virtual void PushShop() {}
    virtual void ShowToast(int serverText) {}

    // The current language identifier ("Korean", "English", ...).
    virtual std::string LanguageId() const { return "Korean"; }
    virtual std::string ServerText(int number) const { return {}; }

    virtual std::optional<UserItemInfo> FindItem(int itemCode) const { return std::nullopt; }
    virtual bool HasMission(int index) const { return false; }
    virtual int PickMission(int excludeIndex) { return 0; }
    // The direction sequence the story director is playing now; 0 when none.
    virtual int CurrentDirectionIndex() const { return 0; }

    // The server clock in epoch milliseconds, and the device's UTC offset at an instant.
    virtual std::int64_t ServerNow() const { return 0; }
    virtual int UtcOffsetMinutesAt(std::int64_t epochMs) const;
    // The elapsed-seconds counter of the screen stack, restarted on every server time.
    virtual void ClearTick() {}

    // Stored preferences (strings by key); "" when missing.
    virtual std::string LoadPreference(std::string_view key) const { return {}; }
    virtual void SavePreference(std::string_view key, std::string_view text) {}
};
