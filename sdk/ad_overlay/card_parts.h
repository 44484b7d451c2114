#pragma once
// The pieces the simulated services' cards are made of: flat boxes, plain-text labels and buttons.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/gfx/color.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
}
}  // namespace engine

namespace sdk::cards {

engine::GameObject* box(const char* name, engine::GameObject* parent, engine::Vec3 position, int width,
                        int height, engine::gfx::Color color, int depth);
engine::ui::Label* label(const char* name, engine::GameObject* parent, engine::Vec3 position, int size,
                         const std::string& text, int depth);
engine::GameObject* button(const char* name, engine::GameObject* parent, engine::Vec3 position,
                           const std::string& text, std::function<void()> onClick);

}  // namespace sdk::cards
