#pragma once
// Small builders shared by the lobby and episode templates: sprites from the common atlas, labels, buttons
// with a touch box bound to a handler.
#include <functional>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
class Label;
class Button;
}  // namespace engine::ui

namespace lobby_parts {

engine::GameObject* Child(engine::GameObject* parent, std::string_view name, float x = 0, float y = 0);
engine::ui::Sprite* AddSprite(engine::GameObject* object, std::string_view spriteName, int width, int height,
                              int depth, engine::ui::SpriteType type = engine::ui::SpriteType::Sliced);
engine::ui::Label* AddLabel(engine::GameObject* object, int fontSize, int width, int height, int depth);
// A label showing a bundle text (local when isLocal).
engine::ui::Label* AddTextLabel(engine::GameObject* object, int textCode, int fontSize, int width, int height,
                                int depth, bool isLocal = false);
// A touch box of that size and a button calling `onClick`.
engine::ui::Button* AddButton(engine::GameObject* object, int width, int height,
                              std::function<void()> onClick);
// A full-screen touch box that swallows presses.
void AddBlocker(engine::GameObject* object);

}  // namespace lobby_parts
