#pragma once
// The developer's overlay of the stage: the current script file, the row's choice type and the row number
// out of the episode's length, with a gauge. Passed by the back key and the top-layer checks.
#include <functional>
#include <string>

#include "game/stage/ui_base_layers.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UIDebug : public UIBaseVNDebug {
    ENGINE_COMPONENT(UIDebug, UIBaseVNDebug)
public:
    static constexpr const char* kTEMPLATE = "UI/Story/UIDebug";
    // The current direction's script file; the director installs it.
    static inline std::function<std::string()> DirectionFile;

    engine::ui::Label* m_Label = nullptr;
    engine::GameObject* m_Root = nullptr;
    engine::ui::Sprite* m_SpriteOfGauge = nullptr;

    void UpdateUI(const VNStoryData& data, int length, Action callback) override;
    void FinishDirection() override { EnableDirection(false); }
    void DisposeObject() override { m_EndCallback = nullptr; }
};
