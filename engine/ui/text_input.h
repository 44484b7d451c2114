#pragma once
// A text field: a press focuses it, committed text is appended (up to a character limit), the IME's
// composition is shown after the text until it is committed. Submit hands the text to the handlers.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/interactive.h"

namespace engine::ui {

class Label;

class TextInputField : public Interactive {
    ENGINE_COMPONENT_NAMED(TextInputField, Interactive, "engine::ui::TextInputField")
public:
    void setLabel(Label* label);
    const std::string& value() const { return m_Value; }
    // Sets the text by code (no change handlers run).
    void setValue(std::string_view value);
    const std::string& composition() const { return m_Composition; }
    // 0: no limit; counted in code points.
    void setCharacterLimit(int limit) { m_Limit = limit; }
    void setPlaceholder(std::string text);

    bool focused() const { return m_Focused; }
    void setFocused(bool focused);

    // From the platform: committed text (composition = false) or the text being composed.
    void receiveText(std::string_view text, bool composition, int cursor);
    // Deletes the last code point.
    void backspace();
    void submit();

    void addOnChange(std::function<void(const std::string&)> handler) {
        m_OnChange.push_back(std::move(handler));
    }
    void addOnSubmit(std::function<void(const std::string&)> handler) {
        m_OnSubmit.push_back(std::move(handler));
    }

    void onPointerClick(const PointerEvent& event) override;

private:
    void refresh();

    Weak<Label> m_Label;
    std::string m_Value;
    std::string m_Composition;
    std::string m_Placeholder;
    int m_Limit = 0;
    bool m_Focused = false;
    std::vector<std::function<void(const std::string&)>> m_OnChange;
    std::vector<std::function<void(const std::string&)>> m_OnSubmit;
};

}  // namespace engine::ui
