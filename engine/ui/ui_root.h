#pragma once
// The UI root (tag UIRoot): the parent of every screen. It maps virtual units (720 x 1280, the long side
// extended up to 1560) to world units: its scale is 2 / virtual height, the UI camera's half-height being 1.
#include "engine/core/component.h"
#include "engine/ui/root_fit.h"

namespace engine::ui {

inline constexpr const char* kUI_ROOT_TAG = "UIRoot";

class UiRoot : public Component {
    ENGINE_COMPONENT_NAMED(UiRoot, Component, "engine::ui::UiRoot")
public:
    // Fits the game area to a screen of this many pixels and scales the root's transform.
    void setScreenSize(int width, int height);
    const RootFit& fit() const { return m_Fit; }
    int screenWidth() const { return m_ScreenWidth; }
    int screenHeight() const { return m_ScreenHeight; }

protected:
    void onCreate() override;

private:
    RootFit m_Fit;
    int m_ScreenWidth = 720;
    int m_ScreenHeight = 1280;
};

}  // namespace engine::ui
