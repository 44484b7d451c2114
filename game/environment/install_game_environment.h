#pragma once
// Wires the player's record and the server protocol into the running game, once, after the app exists and
// before the first scene starts boot:
//   - one GameEnvironment for the record (also for every record made after a restart) and the protocol;
//   - the one NetworkManager, on an object that survives scene changes, talking to `functions` (which must
//     outlive the scene), and the activity heartbeat on an object of its own;
//   - the ad manager's ads-ignore hook for the record, the busy signals of the bundle downloads and the ad
//     network for the network overlay, and the vibration service for UtilManager::Vibrator();
//   - the table store's clock (sale windows) on the server clock;
//   - boot's settings loader (the stored settings record and its volumes) and the restart's disposers: the
//     requests in flight, the heartbeat (replaced by a fresh one) and the record, then the story director and
//     the ad wrapper. Restart disposers run in the order they were added: add the bundle manager's before
//     calling this.
#include <memory>

namespace sdk {
class FunctionService;
class Vibration;
}  // namespace sdk
class ActiveUserTracker;
class GameEnvironment;
class NetworkManager;

// The device services of the stand-in layer the game uses; each must outlive the scene. nullptr = none.
struct GameDevices {
    sdk::Vibration* m_Vibration = nullptr;
};

struct InstalledGameEnvironment {
    std::shared_ptr<GameEnvironment> m_Environment;
    NetworkManager* m_Network = nullptr;  // nullptr when there was no scene to put it in
};

InstalledGameEnvironment InstallGameEnvironment(sdk::FunctionService* functions, GameDevices devices = {});
// The activity heartbeat now (a restart replaces it), or nullptr.
ActiveUserTracker* LiveHeartbeat();
// Shutdown and tests: the record is dropped, the clock, the settings loader and the record's environment go
// back to their defaults, and a live NetworkManager lets go of the function service.
void UninstallGameEnvironment();
