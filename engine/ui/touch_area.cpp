/*
 * Fits a touch box to the widget on its own object or, without one, to the joint bounds of the
 * enabled widgets found from it.
 */
#include "engine/ui/touch_area.h"

#include "engine/core/game_object.h"
#include "engine/ui/widget.h"

namespace engine::ui {

Rect relativeWidgetBounds(const GameObject& object, bool includeInactive) {
    bool any = false;
    Rect bounds;
    for (Widget* w : object.getComponentsInChildren<Widget>(includeInactive)) {
        if (!w->enabled())
            continue;
        Rect r = w->localRect();
        // All four corners are needed, since a rotated child's extremes can lie at any of them.
        for (Vec2 corner : {Vec2{r.left(), r.bottom()}, Vec2{r.right(), r.top()}, Vec2{r.left(), r.top()},
                            Vec2{r.right(), r.bottom()}}) {
            Vec3 world = w->transform().transformPoint({corner.x, corner.y, 0});
            Vec3 local = object.transform().inverseTransformPoint(world);
            Rect point{local.x, local.y, 0, 0};
            // The first corner replaces the default rectangle; uniting with that would pull the
            // origin into the bounds.
            bounds = any ? Rect::unite(bounds, point) : point;
            any = true;
        }
    }
    return bounds;
}

void TouchArea::fitToWidgets() {
    // The object's own widget wins, and widgets below it are then ignored.
    if (Widget* own = gameObject().getComponent<Widget>()) {
        Rect r = own->localRect();
        setBox(r.center(), own->size());
        return;
    }
    Rect r = relativeWidgetBounds(gameObject());
    setBox(r.center(), {r.width, r.height});
}

}  // namespace engine::ui
