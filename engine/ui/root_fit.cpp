/*
 * Fixes one side of the virtual area, lets the other follow the screen's shape, and derives the
 * viewport and scales from the result.
 */
#include "engine/ui/root_fit.h"

#include <cmath>

namespace engine::ui {

RootFit computeRootFit(int screenWidth, int screenHeight) {
    RootFit fit;
    // Without a usable size the defaults stand, which also avoids dividing by zero below.
    if (screenWidth <= 0 || screenHeight <= 0) {
        fit.m_ViewportWidth = static_cast<int>(kGAME_WIDTH);
        fit.m_ViewportHeight = static_cast<int>(kGAME_HEIGHT);
        return fit;
    }
    float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    if (w * kGAME_HEIGHT <= h * kGAME_WIDTH) {  // as tall as 9:16 or taller
        fit.m_VirtualWidth = kGAME_WIDTH;
        // On a 1080 x 2400 screen this gives 1600, capped to 1560. At 1.5 pixels per unit the
        // viewport is 2340 high and starts at y = 30.
        fit.m_VirtualHeight = std::fmin(kGAME_WIDTH * h / w, kMAX_GAME_HEIGHT);
        fit.m_PixelsPerUnit = w / kGAME_WIDTH;
    } else {
        fit.m_VirtualHeight = kGAME_HEIGHT;
        fit.m_VirtualWidth = kGAME_HEIGHT * w / h;
        fit.m_PixelsPerUnit = h / kGAME_HEIGHT;
    }
    fit.m_ViewportWidth = screenWidth;
    fit.m_ViewportHeight = static_cast<int>(std::lround(fit.m_VirtualHeight * fit.m_PixelsPerUnit));
    if (fit.m_ViewportHeight > screenHeight)
        fit.m_ViewportHeight = screenHeight;
    fit.m_ViewportY = (screenHeight - fit.m_ViewportHeight) / 2;
    fit.m_RootScale = 2.0f / fit.m_VirtualHeight;
    return fit;
}

}  // namespace engine::ui
