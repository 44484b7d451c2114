/*
 * Moves child objects onto computed cell positions. Enabling the grid or changing a setting raises
 * a pending flag, and the next toolkit step does one layout for all requests since the last.
 */
#include "engine/ui/grid.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine::ui {

void Grid::onEnable() {
    Stepped::onEnable();
    m_Pending = true;
}

void Grid::toolkitStep(float) {
    if (m_Pending)
        reposition();
}

void Grid::reposition() {
    m_Pending = false;
    std::vector<GameObject*> children;
    for (GameObject* c : gameObject().children()) {
        if (c->isPendingDestroy())
            continue;
        if (m_HideInactive && !c->activeSelf())
            continue;
        children.push_back(c);
    }
    if (m_SortByName) {
        // Stable, so children with equal names keep their child order.
        std::stable_sort(children.begin(), children.end(),
                         [](const GameObject* a, const GameObject* b) { return a->name() < b->name(); });
    }
    // One cell comes back per collected child, so both lists share an index.
    std::vector<Vec2> cells = gridCellPositions(m_Settings, static_cast<int>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
        // Depth is kept; the grid sets x and y.
        Vec3 p = children[i]->transform().localPosition();
        children[i]->transform().setLocalPosition({cells[i].x, cells[i].y, p.z});
    }
}

}  // namespace engine::ui
