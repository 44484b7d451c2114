/*
 * Joins the cached text layout to a widget's size and drawing. Most setters pass the value to the
 * LabelText and, if it reports a change, call applyOverflow, which lays the text out and fits the
 * widget to it. The box held by the LabelText has to follow the widget's size, so each size change
 * here is followed by setBox. Drawing reads the same cached layout and turns its glyphs and bars
 * into quads.
 */
#include "engine/ui/label.h"

#include <cmath>

#include "engine/gfx/font.h"
#include "engine/ui/library_font.h"

namespace engine::ui {
namespace {

// Borrowed, not owned: it must outlive its use by labels. Null selects the shared library metrics.
const FontMetrics* g_Metrics = nullptr;

// Red is in the top byte and alpha in the lowest: 0xFF000080 gives red 1 and alpha 128/255, about
// 0.5.
gfx::Color fromRgba(uint32_t rgba) {
    return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f,
            static_cast<float>((rgba >> 16) & 0xFF) / 255.0f, static_cast<float>((rgba >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgba & 0xFF) / 255.0f};
}

}  // namespace

Label::Label() {
    m_Text.setBox(static_cast<float>(width()), static_cast<float>(height()));
}

void Label::setMetrics(const FontMetrics* metrics) {
    g_Metrics = metrics;
}
const FontMetrics& Label::metrics() {
    return g_Metrics ? *g_Metrics : sharedFontMetrics();
}

void Label::setText(std::string_view text) {
    if (m_Text.setText(text))
        applyOverflow();
}
void Label::setFontSize(int size) {
    if (m_Text.setFontSize(size))
        applyOverflow();
}
void Label::setAlign(TextAlign align) {
    // Alignment marks the label changed but does not refit the widget's size.
    if (m_Text.setAlign(align))
        markAsChanged();
}
void Label::setOverflow(Overflow overflow) {
    if (m_Text.setOverflow(overflow)) {
        m_Text.setBox(static_cast<float>(width()), static_cast<float>(height()));
        applyOverflow();
    }
}
void Label::setMarkup(bool enabled) {
    if (m_Text.setMarkup(enabled))
        applyOverflow();
}
void Label::setSpacing(float x, float y) {
    if (m_Text.setSpacing(x, y))
        applyOverflow();
}
void Label::setMaxLines(int lines) {
    if (m_Text.setMaxLines(lines))
        applyOverflow();
}

void Label::setSize(int w, int h) {
    // The box is then read back through width() and height(), so it follows what the base class
    // stored. Under ResizeFreely setBox returns false, and the given size stands until
    // applyOverflow next runs.
    Widget::setSize(w, h);
    if (m_Text.setBox(static_cast<float>(width()), static_cast<float>(height())))
        applyOverflow();
}

const TextLayout& Label::layout() const {
    return m_Text.layout(metrics());
}

Vec2 Label::printedSize() const {
    const TextLayout& l = layout();
    return {l.m_Width, l.m_Height};
}

void Label::resizeToText() {
    Vec2 printed = printedSize();
    Widget::setSize(static_cast<int>(std::ceil(printed.x)), static_cast<int>(std::ceil(printed.y)));
    // The result is ignored, so no refit follows; if the new box matters to the overflow mode, the
    // next layout query rebuilds.
    m_Text.setBox(static_cast<float>(width()), static_cast<float>(height()));
}

// Measures first, then resizes through Widget::setSize, bypassing this class's override. Sizes
// round up so the widget is not smaller than its text: a printed width of 120.3 becomes 121. Under
// ResizeHeight the width passed on is the current one, so the wrapping stays as measured.
void Label::applyOverflow() {
    markAsChanged();
    Vec2 printed = printedSize();
    if (overflow() == Overflow::ResizeFreely) {
        Widget::setSize(static_cast<int>(std::ceil(printed.x)), static_cast<int>(std::ceil(printed.y)));
    } else if (overflow() == Overflow::ResizeHeight) {
        Widget::setSize(width(), static_cast<int>(std::ceil(printed.y)));
    }
    m_Text.setBox(static_cast<float>(width()), static_cast<float>(height()));
}

void Label::rebuild() {
    // Brings the cached layout up to date; nothing is recomputed if it already is.
    layout();
}

// The effect colour stands alone; "[c]" text shows its markup colour without the label's tint.
gfx::Color32 Label::glyphColor(const DrawContext& ctx, const gfx::Color* solid, uint32_t markup,
                               bool ignoreTint) const {
    if (solid)
        return gfx::toColor32(solid->withAlpha(solid->a * ctx.m_Alpha));
    gfx::Color c = fromRgba(markup);
    if (ignoreTint)
        return gfx::toColor32(c.withAlpha(c.a * ctx.m_Alpha));
    return vertexColor(ctx, c);
}

void Label::draw(DrawContext& ctx) {
    const TextLayout& l = layout();
    if (l.m_Glyphs.empty())
        return;
    Rect r = localRect();
    // Glyphs must come from the font size the layout used, which can be below fontSize() after
    // shrinking. The call uses the same metrics as layout() above, so it does not rebuild the
    // layout that l refers to.
    int size = m_Text.printedFontSize(metrics());
    // Text vertically centred in a box taller than it (fixed-size labels).
    float top = r.top() - std::max(0.0f, (r.height - l.m_Height) * 0.5f);
    float left = r.left();
    gfx::FontLibrary& fonts = gfx::FontLibrary::shared();

    // Draws the whole text once, shifted by dx and dy. A non-null solid replaces the markup
    // colours, as the effect passes need.
    auto drawPass = [&](float dx, float dy, const gfx::Color* solid) {
        for (const PlacedGlyph& g : l.m_Glyphs) {
            if (g.m_CodePoint == U' ')
                continue;
            gfx::FontPtr font = fonts.font(size, gfx::FontStyle{g.m_Style.m_Bold, g.m_Style.m_Italic});
            // Without a font the pass ends here, before its bars.
            if (!font)
                return;
            gfx::Color32 c = glyphColor(ctx, solid, g.m_Color, g.m_Style.m_IgnoreColor);
            font->emitGlyph(ctx.m_List, ctx.m_Key, g.m_CodePoint,
                            {left + g.m_X + dx, top - g.m_Baseline + dy}, c, ctx.m_Transform, ctx.m_Clip);
        }
        for (const TextBar& b : l.m_Bars) {
            gfx::Color32 c = glyphColor(ctx, solid, b.m_Color, b.m_IgnoreColor);
            // Layout offsets grow downward while y points up, so the bar's offset and thickness
            // both come off the top to reach its lower edge.
            gfx::Rect bar{left + b.m_X + dx, top - b.m_Y - b.m_Thickness + dy, b.m_Width, b.m_Thickness};
            ctx.m_List.addQuad(ctx.m_Key, gfx::Texture::white(),
                               gfx::Quad::rect(bar, 0, 0, 1, 1, c).transformed(ctx.m_Transform), ctx.m_Clip);
        }
    };
    // Effect copies are emitted before the text itself. A distance of 1.5 puts the shadow 1.5
    // right and 1.5 down; the outline is four copies, left, right, below and above.
    float d = m_EffectDistance;
    if (m_Effect == LabelEffect::Shadow) {
        drawPass(d, -d, &m_EffectColor);
    } else if (m_Effect == LabelEffect::Outline) {
        const float offsets[4][2] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}};
        for (const auto& o : offsets)
            drawPass(o[0], o[1], &m_EffectColor);
    }
    drawPass(0, 0, nullptr);
}

}  // namespace engine::ui
