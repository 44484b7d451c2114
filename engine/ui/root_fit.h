#pragma once
// How the 720 x 1280 game area maps onto a screen of any shape.
//   Taller than 9:16: the virtual width stays 720 and the height grows with the screen up to 1560; beyond
//   that the picture is letterboxed top and bottom.
//   Wider than 9:16: the virtual height stays 1280 and the width grows with the screen.
// The UI camera is orthographic with half-height 1, so one virtual unit is 2 / virtualHeight world units.

namespace engine::ui {

inline constexpr float kGAME_WIDTH = 720.0f;
inline constexpr float kGAME_HEIGHT = 1280.0f;
inline constexpr float kMAX_GAME_HEIGHT = 1560.0f;

struct RootFit {
    float m_VirtualWidth = kGAME_WIDTH;
    float m_VirtualHeight = kGAME_HEIGHT;
    // The part of the screen that shows the game, in pixels from the top-left corner.
    int m_ViewportX = 0;
    int m_ViewportY = 0;
    int m_ViewportWidth = 0;
    int m_ViewportHeight = 0;
    float m_PixelsPerUnit = 1.0f;             // screen pixels per virtual unit
    float m_RootScale = 2.0f / kGAME_HEIGHT;  // world units per virtual unit
};

RootFit computeRootFit(int screenWidth, int screenHeight);

}  // namespace engine::ui
