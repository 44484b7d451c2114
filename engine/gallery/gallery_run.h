#pragma once
// Running the gallery: offscreen into a PNG without any display, or in a real window.
#include <string>

#include "engine/gfx/texture.h"

namespace engine::gallery {

inline constexpr int kGALLERY_WIDTH = 720;
inline constexpr int kGALLERY_HEIGHT = 1280;
// Frames stepped before the offscreen picture is taken (1 s at the headless 60 frames per second).
inline constexpr int kOFFSCREEN_FRAMES = 60;

// The gallery after `frames` headless frames, drawn offscreen; nullptr when drawing failed.
gfx::TexturePtr renderGalleryOffscreen(int frames = kOFFSCREEN_FRAMES);

struct WindowRunOptions {
    int m_MaxFrames = 0;        // 0: until the window is closed
    bool m_CheckFrame = false;  // fail unless the last frame shows the gallery (not an empty screen)
    bool m_Hidden = false;
};

// Opens a window and runs the gallery in it; the process exit code.
int runGalleryWindow(const WindowRunOptions& options);

// Whether a frame shows the gallery: the card and stage colours, not one flat colour.
bool looksLikeGallery(const gfx::Texture& frame);

}  // namespace engine::gallery
