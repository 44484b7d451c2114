#pragma once
// The particle shown where the player lifts a finger; it goes back to its pool once the particle stopped.
#include "game/frame/s_object.h"

namespace engine::ui {
class ParticleEmitter;
}

class UITouchEffect : public SObject {
    ENGINE_COMPONENT(UITouchEffect, SObject)
public:
    engine::ui::ParticleEmitter* m_Particle = nullptr;

    void Show() override;
    void DisposeObject() override;

protected:
    void update() override;
};
