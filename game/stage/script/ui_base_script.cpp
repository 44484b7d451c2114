/*
 * Types one line into the text box and reports its end, either from the typing routine or from
 * FinishDirection when the line is cut short. UpdateUI stores the data, queues the tokens, lays
 * out the box and starts UpdateTyping, which moves tokens from m_TextQueue to the label.
 * m_IsScriptDirection is true only while tokens are being typed, not during the pause after them.
 */
#include "game/stage/script/ui_base_script.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "game/services/read_aloud/read_aloud.h"
#include "game/services/read_aloud/reading_settings.h"
#include "game/stage/script/script_tokens.h"

void UIBaseScript::UpdateUI(VNScriptData data, bool isSkip, Action endCallback) {
    m_Data = std::move(data);
    const std::string text = GetText();
    UpdateEndCallback(std::move(endCallback));
    if (text.empty()) {
        Hide();
        ExecuteEndCallback();
        return;
    }
    EnableDirection(true);
    Show();
    m_TextQueue = ScriptTokens::SplitText(text);
    UpdateName();
    UpdateTalkBox();
    UpdateTorso(m_Data.FACE_CHIP);
    // The size is fitted after UpdateTorso, which may move and resize the label that the fit
    // measures.
    ApplyTextSize(text);
    StopRoutine();
    StartRoutine(UpdateTyping());
}

void UIBaseScript::UpdateTalkBox() {
    const bool none = m_Data.TYPE == VNScriptData::kTYPE::NoneTalkBox;
    if (m_RootOfTalkBox) {
        if (!none) {
            // A type without an entry in m_ListOfPosition puts the box at the origin.
            engine::Vec3 pos{};
            for (const VNScriptPosition& entry : m_ListOfPosition) {
                if (entry.TYPE == static_cast<int>(m_Data.TYPE)) {
                    pos = {entry.POS.x, entry.POS.y, 0};
                    break;
                }
            }
            m_RootOfTalkBox->transform().setLocalPosition(pos);
        }
        m_RootOfTalkBox->setActive(!none);
    }
    if (m_LabelOfNoneTalkBoxScript)
        m_LabelOfNoneTalkBoxScript->setEnabled(none);
}

engine::ui::Label* UIBaseScript::GetLabelWithType() {
    return m_Data.TYPE == VNScriptData::kTYPE::NoneTalkBox ? m_LabelOfNoneTalkBoxScript : m_LabelOfTalkBox;
}

engine::Routine UIBaseScript::UpdateTyping() {
    std::string builder;
    engine::ui::Label* label = GetLabelWithType();
    if (label)
        label->setText("");
    m_IsScriptDirection = true;
    const float speed = (m_Data.SPEED == 0 ? 1.0f : m_Data.SPEED) * ReadingSettings::Instance().SpeedFactor();
    float elapsed = 0;
    while (!m_TextQueue.empty()) {
        elapsed += engine::Time::deltaTime() * speed;
        if (elapsed >= kTYPING_DELAY) {
            builder += m_TextQueue.front();
            m_TextQueue.pop_front();
            if (label)
                label->setText(builder);
            // The surplus is carried over: three 0.01 s frames at speed 1 release one token and
            // leave 0.005 s.
            elapsed -= kTYPING_DELAY;
        }
        co_await engine::NextFrame{};
    }
    m_IsScriptDirection = false;
    if (m_IsEndTypingDelay)
        co_await engine::Wait(kTYPING_END_DELAY);
    EnableDirection(false);
    // The handle is cleared before the callback, which may start the next line and with it a new
    // routine.
    m_Routine.reset();
    ExecuteEndCallback();
}

void UIBaseScript::FinishDirection() {
    if (!m_IsEnableDirection)
        return;
    // During the end pause the line is already complete, so only a line still being typed is
    // reported as cut.
    if (m_IsScriptDirection)
        ReadAloud::Instance().LineCut();
    StopRoutine();
    if (engine::ui::Label* label = GetLabelWithType()) {
        // What is typed stays and the rest of the queue is appended: He with l, l, o left becomes
        // Hello.
        std::string text = label->text();
        for (const std::string& token : m_TextQueue)
            text += token;
        label->setText(text);
    }
    m_TextQueue.clear();
    m_IsScriptDirection = false;
    EnableDirection(false);
    ExecuteEndCallback();
}

void UIBaseScript::DisposeObject() {
    ReadAloud::Instance().Stop();
    m_Data = {};
    m_EndCallback = nullptr;
    SLayer::DisposeObject();
}
