#pragma once
// The time limit of a choice: a bar that runs down in the engine's fixed steps, paused while the network
// progress overlay or the character popup is up, and that tells the choice layer when the time is out.
#include "engine/core/enum_names.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class Sprite;
}

class UISelectTimer : public SLayer {
    ENGINE_COMPONENT(UISelectTimer, SLayer)
public:
    enum class kNOTIFY { Pause = 0, Resume = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Pause, Resume)

    engine::ui::Sprite* m_Slider = nullptr;

    void Initialization() override;
    void UpdateUI(float time);
    void Notify(EnumValue value) override;
    float Duration() const { return m_Duration; }
    float RemainTime() const { return m_RemainTime; }
    bool IsPause() const { return m_IsPause; }
    void DisposeObject() override { SLayer::DisposeObject(); }

protected:
    void fixedUpdate() override;

private:
    float m_Duration = 0;
    float m_RemainTime = 0;
    bool m_IsPause = true;
};
