#pragma once
// The name input: pushed when the player enters a story or the episode list without a name; the caller
// continues when it closes (its dispose callback).
#include <optional>
#include <string>
#include <string_view>

#include "game/frame/s_layer.h"

namespace engine::ui {
class TextInputField;
}

class UIInputName : public SLayer {
    ENGINE_COMPONENT(UIInputName, SLayer)
public:
    static constexpr int kTEXT_INVALID = 10031;  // local text
    static constexpr int kTEXT_CONFIRM = 10032;  // local text, {0} = the name

    engine::ui::TextInputField* m_Input = nullptr;  // layout

    // The trimmed name when it is made only of letters, digits and combining marks; nothing otherwise.
    static std::optional<std::string> ValidName(std::string_view text);

    void Initialization() override;
    void OnTouchSubmit(const std::string& text);
    // The name input cannot be dismissed: the story needs a name.
    void OnEscapeEvent() override {}
    void DisposeObject() override { SLayer::DisposeObject(); }

private:
    void Close();
};
