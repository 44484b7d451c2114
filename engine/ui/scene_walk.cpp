/*
 * Flattens the object tree into a list of panels and a list of objects by a depth-first walk that
 * hands transform, panel and alpha down from parent to child. Objects point into the panel list,
 * so the tree is counted and room reserved before the walk; a vector growing midway would move the
 * panels and leave those pointers dangling.
 */
#include "engine/ui/scene_walk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/panel.h"
#include "engine/ui/render_layer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"

namespace engine::ui {
namespace {

// Inactive objects are counted too. Each object adds at most one panel and one entry, so the total
// bounds both lists.
size_t countObjects(const GameObject& o) {
    size_t n = 1;
    for (size_t i = 0; i < o.childCount(); ++i)
        n += countObjects(*o.child(i));
    return n;
}

gfx::ClipRegion clipOf(const Panel& panel, const gfx::Affine2D& m) {
    Rect r = panel.clipRegion();
    gfx::Point a = m.apply({r.left(), r.bottom()}), b = m.apply({r.right(), r.top()});
    gfx::ClipRegion clip;
    // A negative scale swaps the mapped corners; taking the minimum and the absolute difference
    // keeps width and height positive.
    clip.m_Rect = {std::min(a.m_X, b.m_X), std::min(a.m_Y, b.m_Y), std::fabs(b.m_X - a.m_X),
                   std::fabs(b.m_Y - a.m_Y)};
    clip.m_SoftnessX = panel.clipSoftness().x * std::fabs(m.m_A);
    clip.m_SoftnessY = panel.clipSoftness().y * std::fabs(m.m_D);
    return clip;
}

struct Walker {
    SceneWalk& m_Walk;

    void visit(GameObject& object, const gfx::Affine2D& parent, const PanelState* panel, float alpha) {
        // Returning before the children are reached drops the whole subtree.
        if (!object.activeInHierarchy() || object.isPendingDestroy())
            return;
        gfx::Affine2D m = parent * localAffine(object);
        if (const Panel* p = object.getComponent<Panel>(); p && p->enabled()) {
            PanelState state;
            state.m_Panel = p;
            state.m_Depth = p->depth();
            state.m_Order = static_cast<uint32_t>(m_Walk.m_Panels.size());
            state.m_Alpha = (panel ? panel->m_Alpha : 1.0f) * p->alpha();
            // A nested panel inherits the outer clip even when it does no clipping itself.
            if (panel && panel->m_Clip)
                state.m_Clip = panel->m_Clip;
            if (p->clipping() != Clipping::None) {
                gfx::ClipRegion own = clipOf(*p, m);
                // Nested clips intersect, so an inner panel can't show more than the outer one;
                // the softness kept is the inner panel's.
                if (state.m_Clip) {
                    gfx::Rect& outer = state.m_Clip->m_Rect;
                    Rect cut = Rect::intersect(
                        {outer.m_X, outer.m_Y, outer.m_Width, outer.m_Height},
                        {own.m_Rect.m_X, own.m_Rect.m_Y, own.m_Rect.m_Width, own.m_Rect.m_Height});
                    own.m_Rect = toGfx(cut);
                }
                state.m_Clip = own;
            }
            m_Walk.m_Panels.push_back(state);
            // This changes only the local parameter, so siblings of this object keep the outer
            // panel.
            panel = &m_Walk.m_Panels.back();
            alpha = panel->m_Alpha;
        }
        // Coming after the panel step, a widget on the same object multiplies onto the panel's
        // alpha.
        if (const Widget* w = object.getComponent<Widget>())
            alpha *= w->alpha();
        m_Walk.m_Objects.push_back(WalkedObject{&object, m, panel, renderLayerOf(object.layer()), alpha,
                                                static_cast<uint32_t>(m_Walk.m_Objects.size())});
        for (size_t i = 0; i < object.childCount(); ++i)
            visit(*object.child(i), m, panel, alpha);
    }
};

}  // namespace

gfx::Affine2D localAffine(const GameObject& object) {
    const Transform& t = object.transform();
    Vec3 p = t.localPosition(), s = t.localScale();
    Quat q = t.localRotation();
    return gfx::Affine2D::fromTransform(p.x, p.y, q.x, q.y, q.z, q.w, s.x, s.y);
}

gfx::Affine2D inverse(const gfx::Affine2D& m) {
    float det = m.m_A * m.m_D - m.m_B * m.m_C;
    // A collapsed transform has no inverse; the zero result sends every point to the origin
    // instead of dividing by almost nothing.
    if (std::fabs(det) < 1e-12f)
        return {0, 0, 0, 0, 0, 0};
    float ia = m.m_D / det, ib = -m.m_B / det, ic = -m.m_C / det, id = m.m_A / det;
    // The offset is run through the inverted matrix and negated: scale 2 with offset 10 inverts to
    // scale 0.5 with offset -5.
    return {ia, ib, ic, id, -(ia * m.m_Tx + ic * m.m_Ty), -(ib * m.m_Tx + id * m.m_Ty)};
}

GameObject* findUiRoot(Scene& scene) {
    // A UiRoot component wins over the tag, which is searched only when no such component is
    // found.
    if (auto* root = static_cast<UiRoot*>(scene.findFirstOfType(UiRoot::staticType())))
        return &root->gameObject();
    return scene.findWithTag(kUI_ROOT_TAG);
}

SceneWalk walkScene(Scene& scene) {
    SceneWalk walk;
    std::vector<GameObject*> starts;
    if (GameObject* root = findUiRoot(scene)) {
        starts.push_back(root);
    } else {
        starts = scene.roots();
    }
    size_t total = 0;
    for (GameObject* s : starts)
        total += countObjects(*s);
    walk.m_Panels.reserve(total);  // PanelState pointers stay valid
    walk.m_Objects.reserve(total);
    Walker walker{walk};
    for (GameObject* s : starts) {
        if (!s->activeInHierarchy())
            continue;
        // The root's own scale maps virtual units to world units; virtual units start below it.
        bool isRoot = s->getComponent<UiRoot>() || s->tag() == kUI_ROOT_TAG;
        // Visiting multiplies this base by the root's own transform, and the two cancel out, so
        // the root's children start directly in virtual units.
        gfx::Affine2D base = isRoot ? inverse(localAffine(*s)) : gfx::Affine2D{};
        walker.visit(*s, base, nullptr, 1.0f);
    }
    return walk;
}

}  // namespace engine::ui
