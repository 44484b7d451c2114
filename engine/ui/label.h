#pragma once
// A text widget: UTF-8 with markup, font size, alignment, wrap at its width, an outline or shadow effect.
// Setting the same text again costs nothing; a new text is tokenized and laid out once, before the next
// draw or the next size query.
#include <string>
#include <string_view>

#include "engine/ui/label_text.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class FontMetrics;

enum class LabelEffect : uint8_t { None, Outline, Shadow };

class Label : public Widget {
    ENGINE_COMPONENT_NAMED(Label, Widget, "engine::ui::Label")
public:
    Label();

    const std::string& text() const { return m_Text.text(); }
    void setText(std::string_view text);
    int fontSize() const { return m_Text.fontSize(); }
    void setFontSize(int size);
    TextAlign align() const { return m_Text.align(); }
    void setAlign(TextAlign align);
    Overflow overflow() const { return m_Text.overflow(); }
    void setOverflow(Overflow overflow);
    void setMarkup(bool enabled);
    void setSpacing(float x, float y);
    void setMaxLines(int lines);
    void setSize(int width, int height) override;

    LabelEffect effect() const { return m_Effect; }
    void setEffect(LabelEffect effect) { m_Effect = effect; }
    gfx::Color effectColor() const { return m_EffectColor; }
    void setEffectColor(gfx::Color color) { m_EffectColor = color; }
    float effectDistance() const { return m_EffectDistance; }
    void setEffectDistance(float distance) { m_EffectDistance = distance; }

    // The size of the text as drawn (markup counts nothing).
    Vec2 printedSize() const;
    // Width and height become the printed size, rounded up.
    void resizeToText();
    const TextLayout& layout() const;
    uint64_t layoutCount() const { return m_Text.rebuildCount(); }

    // Metrics used by every label (the shared font library unless a test sets fixed ones).
    static void setMetrics(const FontMetrics* metrics);
    static const FontMetrics& metrics();

    void draw(DrawContext& context) override;
    void rebuild() override;

private:
    void applyOverflow();
    gfx::Color32 glyphColor(const DrawContext& ctx, const gfx::Color* solid, uint32_t markup,
                            bool ignoreTint) const;

    LabelText m_Text;
    LabelEffect m_Effect = LabelEffect::None;
    gfx::Color m_EffectColor = gfx::Color::black();
    float m_EffectDistance = 1.5f;
};

}  // namespace engine::ui
