#pragma once
// The text box: the speaker's name plate, an optional face picture and the line, typed token by token at
// 0.025 s per token at speed 1, at most one token a frame.
#include <deque>
#include <string>
#include <vector>

#include "game/stage/ui_base_vn_layer.h"
#include "game/story/vn_story_data.h"

namespace engine::ui {
class Label;
}

class UIBaseScript : public UIBaseVNLayer {
    ENGINE_COMPONENT(UIBaseScript, UIBaseVNLayer)
public:
    static constexpr const char* kDEFAULT_TEXT_COLOR_HEXADECIMAL = "[FFFFFF]";
    static constexpr float kTYPING_END_DELAY = 0.25f;
    static constexpr float kTYPING_DELAY = 0.025f;

    // Template widgets.
    engine::GameObject* m_RootOfTalkBox = nullptr;
    engine::GameObject* m_RootOfName = nullptr;
    engine::ui::Label* m_LabelOfName = nullptr;
    engine::ui::Label* m_LabelOfTalkBox = nullptr;
    engine::ui::Label* m_LabelOfNoneTalkBoxScript = nullptr;
    std::vector<VNScriptPosition> m_ListOfPosition;
    // The lowest y (in the talk box) the talk box label's text may reach; 0: no limit. A larger text size
    // shrinks back until the line fits above it.
    float kTALK_BOX_TEXT_BOTTOM = 0;

    virtual std::string GetText() { return {}; }
    virtual void UpdateUI(VNScriptData data, bool isSkip, Action endCallback);
    virtual void UpdateName() {}
    virtual void UpdateTalkBox();
    virtual void UpdateTorso(int faceChip) {}
    virtual engine::ui::Label* GetLabelWithType();

    void FinishDirection() override;
    void DisposeObject() override;

    bool GetIsScriptDirection() const { return m_IsScriptDirection; }
    const VNScriptData& Data() const { return m_Data; }
    const std::deque<std::string>& TextQueue() const { return m_TextQueue; }
    void SetEndTypingDelay(bool value) { m_IsEndTypingDelay = value; }

protected:
    engine::Routine UpdateTyping();
    // The reading settings' text size on the typing label, kept inside the talk box for `text`.
    void ApplyTextSize(const std::string& text);

    std::deque<std::string> m_TextQueue;
    VNScriptData m_Data;
    bool m_IsScriptDirection = false;
    bool m_IsEndTypingDelay = true;
    int m_FontSizeOfTalkBox = 0;  // the templates' sizes, read on first use
    int m_FontSizeOfStage = 0;
};
