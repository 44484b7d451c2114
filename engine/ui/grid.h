#pragma once
// Lays its children out in cells: rows or columns, cell size, alignment, optionally sorted by object name
// (ordinal), inactive children skipped. Re-lays when asked (now, or at the next toolkit step).
#include "engine/ui/grid_math.h"
#include "engine/ui/toolkit_step.h"

namespace engine::ui {

class Grid : public Stepped {
    ENGINE_COMPONENT_NAMED(Grid, Stepped, "engine::ui::Grid")
public:
    GridSettings& settings() {
        m_Pending = true;
        return m_Settings;
    }
    const GridSettings& settings() const { return m_Settings; }
    bool sortByName() const { return m_SortByName; }
    void setSortByName(bool sort) {
        m_SortByName = sort;
        m_Pending = true;
    }
    bool hideInactive() const { return m_HideInactive; }
    void setHideInactive(bool hide) {
        m_HideInactive = hide;
        m_Pending = true;
    }

    // Places the children now.
    void reposition();
    // Places them at the next toolkit step.
    void repositionLater() { m_Pending = true; }

    void toolkitStep(float dt) override;

protected:
    void onEnable() override;

private:
    GridSettings m_Settings;
    bool m_SortByName = false;
    bool m_HideInactive = true;
    bool m_Pending = true;
};

}  // namespace engine::ui
