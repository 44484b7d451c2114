#pragma once
// A short message that its own animation ends by calling EndCallback. Pooled; a later toast draws above an
// earlier one until every shown toast has finished.
#include <string>

#include "engine/core/routine.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class Label;
class Sprite;
class Panel;
}  // namespace engine::ui

class UIToast : public SLayer {
    ENGINE_COMPONENT(UIToast, SLayer)
public:
    engine::ui::Label* m_LabelText = nullptr;
    engine::ui::Sprite* m_SpriteBG = nullptr;
    engine::ui::Panel* m_RootOfPanel = nullptr;

    static int m_Depth;
    static int m_Count;
    static int m_DisposeCount;
    static bool m_HasDepth;

    void Show(const std::string& text, Action callback, float delay);
    void Show(int textCode, Action callback, float delay, bool useLocalData);
    void EndCallback();
    void DisposeObject() override;

private:
    engine::Routine ShowAfter(float delay, Action callback);
    void Reveal(Action callback);
    bool m_IsShown = false;
};
