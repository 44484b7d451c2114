#pragma once
// Render layers of objects. An object's layer number (GameObject::layer) picks its camera: Stage objects are
// seen by the stage camera, UI and Popup objects by the UI camera, Popup above UI. New objects start in UI.
#include <optional>
#include <string_view>

#include "engine/gfx/draw_list.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

inline constexpr int kLAYER_UI = 0;
inline constexpr int kLAYER_STAGE = 1;
inline constexpr int kLAYER_POPUP = 2;

gfx::RenderLayer renderLayerOf(int objectLayer);
// "UI", "Stage", "Popup" -> layer number; nothing for other names.
std::optional<int> layerNamed(std::string_view name);
// Moves an object and everything below it to a layer by name; false (and a log line) for an unknown name.
bool setLayerRecursively(GameObject& object, std::string_view name);

}  // namespace engine::ui
