#pragma once
// Components the toolkit advances once a frame, after lateUpdate: tweens, animations, particles.
#include "engine/core/component.h"

namespace engine::ui {

class Stepped : public Component {
    ENGINE_COMPONENT_NAMED(Stepped, Component, "engine::ui::Stepped")
public:
    virtual void toolkitStep(float dt) = 0;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace engine::ui
