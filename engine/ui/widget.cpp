/*
 * A widget's size, pivot, colour and depth are changed here by one pattern: an equal value returns
 * early, and a real change is stored and raises the changed flag that asks for a rebuild. Setting
 * the same values every frame therefore causes no rebuild. World corners and vertex colours are
 * derived from these fields on demand.
 */
#include "engine/ui/widget.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine::ui {

void Widget::setSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == m_Width && height == m_Height)
        return;
    m_Width = width;
    m_Height = height;
    m_Changed = true;
}

void Widget::setRawPivot(Pivot pivot) {
    if (pivot == m_Pivot)
        return;
    m_Pivot = pivot;
    m_Changed = true;
}

void Widget::setPivot(Pivot pivot) {
    if (pivot == m_Pivot)
        return;
    Transform& t = transform();
    Vec3 p = t.localPosition(), s = t.localScale();
    // Must run before setRawPivot, because it needs the old pivot still held in m_Pivot.
    Vec2 moved = positionKeepingRect({p.x, p.y}, size(), {s.x, s.y}, m_Pivot, pivot);
    t.setLocalPosition({moved.x, moved.y, p.z});
    setRawPivot(pivot);
}

void Widget::setColor(gfx::Color color) {
    if (color == m_Color)
        return;
    m_Color = color;
    m_Changed = true;
}

void Widget::setAlpha(float alpha) {
    setColor(m_Color.withAlpha(std::clamp(alpha, 0.0f, 1.0f)));
}

void Widget::setDepth(int depth) {
    if (depth == m_Depth)
        return;
    m_Depth = depth;
    m_Changed = true;
}

std::vector<Vec3> Widget::worldCorners() const {
    Rect r = localRect();
    const Transform& t = transform();
    return {t.transformPoint({r.left(), r.bottom(), 0}), t.transformPoint({r.left(), r.top(), 0}),
            t.transformPoint({r.right(), r.top(), 0}), t.transformPoint({r.right(), r.bottom(), 0})};
}

void Widget::makePixelPerfect() {
    Vec2 native = nativeSize();
    // A widget without a native size keeps its current size.
    if (native.x > 0 && native.y > 0)
        setSize(static_cast<int>(native.x), static_cast<int>(native.y));
}

gfx::Color32 Widget::vertexColor(const DrawContext& context, gfx::Color tint) const {
    gfx::Color c = m_Color * tint;
    // With an own alpha of 0.5 under a parent at 0.5, m_Alpha is 0.25; keeping the product's alpha
    // as well would give 0.125.
    c.a = tint.a * context.m_Alpha;  // the widget's own alpha is already inside the final alpha
    return gfx::toColor32(c);
}

}  // namespace engine::ui
