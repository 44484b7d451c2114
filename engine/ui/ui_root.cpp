/*
 * Scales the root's transform to the fit computed for a screen size, first at creation with the
 * stored size.
 */
#include "engine/ui/ui_root.h"

#include "engine/core/game_object.h"

namespace engine::ui {

void UiRoot::onCreate() {
    setScreenSize(m_ScreenWidth, m_ScreenHeight);
}

void UiRoot::setScreenSize(int width, int height) {
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Fit = computeRootFit(width, height);
    float s = m_Fit.m_RootScale;
    transform().setLocalScale({s, s, s});
    // Only the default tag is replaced, so one set earlier stays.
    if (gameObject().tag() == "Untagged")
        gameObject().setTag(kUI_ROOT_TAG);
}

}  // namespace engine::ui
