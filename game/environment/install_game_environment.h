#pragma once
// Wires the player's record and the server protocol into the running game, once, after the app exists and
// before the first scene starts boot:
//   - one GameEnvironment for the record (also for every record made after a restart) and the protocol;
//   - the one NetworkManager with the activity heartbeat, on an object that survives scene changes, talking
//     to `functions` (which must outlive the scene);
//   - the table store's clock (sale windows) on the server clock;
//   - boot's settings loader (the stored settings record and its volumes) and the restart's disposal of the
//     record. Restart disposers run in the order they were added: add the bundle manager's before calling
//     this, the story director's and the ads' after.
#include <memory>

namespace sdk {
class FunctionService;
}
class GameEnvironment;
class NetworkManager;

struct InstalledGameEnvironment {
    std::shared_ptr<GameEnvironment> m_Environment;
    NetworkManager* m_Network = nullptr;  // nullptr when there was no scene to put it in
};

InstalledGameEnvironment InstallGameEnvironment(sdk::FunctionService* functions);
// Shutdown and tests: the record is dropped, the clock, the settings loader and the record's environment go
// back to their defaults, and a live NetworkManager lets go of the function service.
void UninstallGameEnvironment();
