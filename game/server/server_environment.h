#pragma once
// What the protocol needs from the rest of the game besides the record's own needs: the network progress
// overlay, the duplicate-access popup, the screen stack's elapsed-seconds counter, the signed-in user's id
// and the analytics report of a purchase. The game wires it to the frame, the sign-in wrapper and analytics.
#include <string>

#include "game/user/user_environment.h"

class ServerEnvironment : public UserEnvironment {
public:
    virtual void ShowNetworkProgress() {}
    virtual void HideNetworkProgress() {}
    // The one-button popup with a bundle text, not closable with the back key, whose confirm quits the game.
    virtual void ShowQuitPopup(int bundleText) {}
    // Seconds counted by the screen stack since the last ClearTick, including time without focus.
    virtual double Tick() const { return 0.0; }
    // The signed-in user's id; "" when nobody is signed in.
    virtual std::string GetUUID() const { return {}; }
    virtual void ReportPurchase(int shopIndex) {}
};
