#pragma once
// Base of every drawn widget: size in virtual units, pivot, colour, alpha, depth and its own enabled flag
// (the component's enabled state: a disabled widget is not drawn but its object stays active).
// Alpha multiplies down the tree: a widget's final alpha is its own times its parent widget's (or panel's).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gfx/color.h"
#include "engine/gfx/draw_list.h"
#include "engine/ui/geometry.h"
#include "engine/ui/pivot.h"

namespace engine::ui {

class Panel;

// What a widget needs while it adds its quads to the draw list.
struct DrawContext {
    gfx::DrawList& m_List;
    gfx::DrawKey m_Key;
    gfx::Affine2D m_Transform;  // widget local -> virtual units of its camera
    const gfx::ClipRegion* m_Clip = nullptr;
    float m_Alpha = 1.0f;  // final alpha (panel, parents, own)
};

class Widget : public Component {
    ENGINE_COMPONENT_NAMED(Widget, Component, "engine::ui::Widget")
public:
    Vec2 size() const { return {static_cast<float>(m_Width), static_cast<float>(m_Height)}; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    // Sizes are whole virtual pixels; negative values become 0.
    virtual void setSize(int width, int height);
    void setWidth(int width) { setSize(width, m_Height); }
    void setHeight(int height) { setSize(m_Width, height); }

    Pivot pivot() const { return m_Pivot; }
    // Changes the pivot and leaves the local position alone (the widget moves).
    void setRawPivot(Pivot pivot);
    // Changes the pivot and moves the local position so the widget stays where it is.
    void setPivot(Pivot pivot);

    gfx::Color color() const { return m_Color; }
    void setColor(gfx::Color color);
    float alpha() const { return m_Color.a; }
    void setAlpha(float alpha);

    int depth() const { return m_Depth; }
    void setDepth(int depth);

    // Asks for the geometry to be rebuilt before the next draw.
    void markAsChanged() { m_Changed = true; }
    bool changed() const { return m_Changed; }

    // The rectangle in local space (pivot at the origin).
    Rect localRect() const { return engine::ui::localRect(m_Pivot, size()); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::vector<Vec3> worldCorners() const;

    // The pixel size of the widget's sprite or texture; (0, 0) when it has none.
    virtual Vec2 nativeSize() const { return {}; }
    // Takes the native size.
    void makePixelPerfect();

    // Called by the toolkit: add quads to the draw list.
    virtual void draw(DrawContext& context) = 0;
    // Called by the toolkit once a frame for changed widgets before drawing.
    virtual void rebuild() {}
    void clearChanged() { m_Changed = false; }

protected:
    void onEnable() override { m_Changed = true; }
    gfx::Color32 vertexColor(const DrawContext& context, gfx::Color tint = gfx::Color::white()) const;

private:
    int m_Width = 100;
    int m_Height = 100;
    Pivot m_Pivot = Pivot::Center;
    gfx::Color m_Color = gfx::Color::white();
    int m_Depth = 0;
    bool m_Changed = true;
};

// Converts a toolkit rectangle into the renderer's.
inline gfx::Rect toGfx(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

}  // namespace engine::ui
