/*
 * Keeps committed text apart from the IME's unfinished composition and writes both to the label
 * through refresh. Only committed text counts towards the limit and reaches the handlers. Focus is
 * recorded both here and in UiSystem, and setFocused keeps the two in step. Text, backspace and
 * submit act without checking focus, so the caller chooses the field they go to.
 */
#include "engine/ui/text_input.h"

#include "engine/ui/label.h"
#include "engine/ui/markup.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "aé" has three bytes and
// counts as 2.
size_t codePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The first `count` code points of s.
std::string firstCodePoints(std::string_view s, size_t count) {
    size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Stops at the lead byte of the first code point too many, so the last one kept
            // retains its continuation bytes: "éa" cut to 1 gives the two bytes of "é".
            if (n == count)
                break;
            ++n;
        }
    }
    return std::string(s.substr(0, i));
}

// Typed text is shown as it is: brackets must not turn into markup.
std::string escapeMarkup(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '[') {
            out += "[[-]";  // "[" followed by a harmless pop keeps "[b]" from becoming a tag
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

void TextInputField::setLabel(Label* label) {
    m_Label = label;
    refresh();
}

void TextInputField::setValue(std::string_view value) {
    // A negative limit acts like 0, as no limit.
    m_Value = m_Limit > 0 ? firstCodePoints(value, static_cast<size_t>(m_Limit)) : std::string(value);
    refresh();
}

void TextInputField::setPlaceholder(std::string text) {
    m_Placeholder = std::move(text);
    refresh();
}

void TextInputField::setFocused(bool focused) {
    if (m_Focused == focused)
        return;
    m_Focused = focused;
    // An unfinished composition is discarded with the focus, not committed.
    if (!focused)
        m_Composition.clear();
    // m_Focused is already updated, so if UiSystem calls setFocused back with the same value, that
    // call returns at once.
    if (UiSystem* ui = UiSystem::current(); ui && focused && ui->focusedInput() != this)
        ui->setFocusedInput(this);
    if (UiSystem* ui = UiSystem::current(); ui && !focused && ui->focusedInput() == this)
        ui->setFocusedInput(nullptr);
    refresh();
}

void TextInputField::receiveText(std::string_view text, bool composition, int cursor) {
    if (composition) {
        // Each composition replaces the one before it and leaves the value and the change handlers
        // alone.
        m_Composition.assign(text);
        refresh();
        return;
    }
    m_Composition.clear();
    std::string next = m_Value + std::string(text);
    if (m_Limit > 0 && codePoints(next) > static_cast<size_t>(m_Limit)) {
        // With a limit of 5, "abcd" plus "xyz" becomes "abcdx". In a full field the cut gives back
        // the old value, so no handlers run.
        next = firstCodePoints(next, static_cast<size_t>(m_Limit));
    }
    bool changed = next != m_Value;
    m_Value = std::move(next);
    refresh();
    if (changed) {
        // The loop runs over a copy, so a handler can add another without upsetting the iteration;
        // the new one first runs at the next change.
        auto handlers = m_OnChange;
        for (auto& h : handlers)
            h(m_Value);
    }
}

void TextInputField::backspace() {
    if (m_Value.empty())
        return;
    // Removes a whole code point, not a byte, so the text stays valid UTF-8. A letter followed by
    // a combining accent loses only the accent.
    m_Value = firstCodePoints(m_Value, codePoints(m_Value) - 1);
    refresh();
    auto handlers = m_OnChange;
    for (auto& h : handlers)
        h(m_Value);
}

void TextInputField::submit() {
    // The value stays in the field after a submit, and a pending composition is not part of what
    // the handlers get.
    auto handlers = m_OnSubmit;
    for (auto& h : handlers)
        h(m_Value);
}

void TextInputField::onPointerClick(const PointerEvent&) {
    setFocused(true);
}

void TextInputField::refresh() {
    Label* label = m_Label.get();
    if (!label)
        return;
    // Focus alone hides the placeholder, so an empty focused field shows an empty label.
    if (m_Value.empty() && m_Composition.empty() && !m_Focused) {
        label->setText(escapeMarkup(m_Placeholder));
        return;
    }
    // The pieces are escaped separately, before the underline tags are added, so those tags still
    // work as markup while a typed "a[b" becomes "a[[-]b".
    std::string shown = escapeMarkup(m_Value);
    if (!m_Composition.empty())
        shown += "[u]" + escapeMarkup(m_Composition) + "[/u]";
    label->setText(shown);
}

}  // namespace engine::ui
