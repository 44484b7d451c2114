#pragma once
// Starts the ad manager once a player has signed in. The game names the ad network at start-up; the
// placements and the key come from the package's AdSetting record (its Android placements are the ones in
// use; an empty placement switches that kind of ad off).
#include "game/frame/action.h"

namespace sdk {
class AdNetwork;
}

namespace AdStart {

// `network` must outlive the game; `beforeStart` runs once before each start (the on-screen card is
// attached there). nullptr = no network: ads answer as an uninitialised network does.
void Configure(sdk::AdNetwork* network, Action beforeStart = nullptr);
// After a successful sign-in: starts the live ad manager unless it already runs. A restart disposes the
// manager, so the next sign-in starts a fresh one.
void AfterSignIn();

}  // namespace AdStart
