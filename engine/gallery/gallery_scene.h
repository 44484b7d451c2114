#pragma once
// The gallery screen: one 720 x 1280 screen with every widget kind of the toolkit, on a stage background
// seen by the stage camera, with a popup-layer toast on top.
#include "engine/gfx/atlas.h"

namespace engine {
class GameObject;
}

namespace engine::gallery {

struct GalleryObjects {
    GameObject* m_Root = nullptr;     // the UI root
    GameObject* m_Button = nullptr;   // the sliced button
    GameObject* m_Input = nullptr;    // the text field
    GameObject* m_Tweened = nullptr;  // the icon moved by the tween
    GameObject* m_Particles = nullptr;
};

// Builds the gallery under a new UI root in the current scene.
GalleryObjects buildGallery(int screenWidth, int screenHeight);

}  // namespace engine::gallery
