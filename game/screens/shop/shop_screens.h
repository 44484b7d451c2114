#pragma once
// The shop's templates, the ad network the game starts after a sign-in (with its on-screen card), and the
// bot's moves on the shop's popups and the ad card. The game calls Install once at start-up.
#include <functional>
#include <map>
#include <string>

class SLayer;
namespace sdk {
class SimulatedAdNetwork;
}

namespace ShopScreens {

// `ads` (may be null) must outlive the game; its ads show on a card over every screen.
void Install(sdk::SimulatedAdNetwork* ads = nullptr);
// The banners are passed by, and an ad card is watched to its end once its close button shows.
void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions);

}  // namespace ShopScreens
