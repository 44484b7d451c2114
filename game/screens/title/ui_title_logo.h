#pragma once
// The studio logo: fades in over 1 s, stays 1 s, fades out over 1 s, then closes (boot then shows the title).
#include "engine/core/routine.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class Widget;
}

class UITitleLogo : public SLayer {
    ENGINE_COMPONENT(UITitleLogo, SLayer)
public:
    static constexpr float kFADE_TIME = 1.0f;
    static constexpr float kHOLD_TIME = 1.0f;

    engine::ui::Widget* m_Logo = nullptr;

    void Initialization() override;
    void UpdateUI();
    void OnEscapeEvent() override;
    void DisposeObject() override;

private:
    engine::Routine UpdateFade(float from, float to);
    engine::Routine UpdateLogo();
    engine::RoutineHandle m_Fade;
    bool m_IsFading = false;
};
