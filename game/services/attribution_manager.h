#pragma once
// Starts the attribution service, fire and forget. Nothing to start on this platform yet.
#include "game/frame/singleton_game_object.h"

class AttributionManager : public SingletonGameObject<AttributionManager> {
    ENGINE_COMPONENT(AttributionManager, SingletonGameObject<AttributionManager>)
public:
    void Initialization() { ++m_StartCount; }
    int StartCount() const { return m_StartCount; }

private:
    int m_StartCount = 0;
};
