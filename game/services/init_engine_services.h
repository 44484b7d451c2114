#pragma once
// Starts the engine's online services core. Nothing to start on this platform: it returns at once.
#include "game/frame/singleton_game_object.h"

class InitEngineServices : public SingletonGameObject<InitEngineServices> {
    ENGINE_COMPONENT(InitEngineServices, SingletonGameObject<InitEngineServices>)
public:
    void Initialization() { ++m_StartCount; }
    int StartCount() const { return m_StartCount; }

private:
    int m_StartCount = 0;
};
