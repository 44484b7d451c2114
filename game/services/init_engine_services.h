#pragma once
// Starts the engine's online services core once at boot ("production"); nobody waits for it and its outcome
// changes nothing in the game.
#include <string>

#include "game/frame/singleton_game_object.h"

namespace sdk {
class OnlineServices;
}

class InitEngineServices : public SingletonGameObject<InitEngineServices> {
    ENGINE_COMPONENT(InitEngineServices, SingletonGameObject<InitEngineServices>)
public:
    // The core the game was started with; it must outlive its use. nullptr: nothing to start.
    static void SetService(sdk::OnlineServices* service);

    std::string m_Environment = "production";

    void Initialization();
    int StartCount() const { return m_StartCount; }

private:
    int m_StartCount = 0;
};
