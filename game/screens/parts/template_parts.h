#pragma once
// Small builders shared by every screen group's templates: placed children, sprites from the common atlas,
// plain colour boxes, package pictures, labels, buttons with a touch box bound to a handler.
#include <functional>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/gfx/color.h"
#include "engine/gfx/texture.h"
#include "engine/ui/label_text.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
class Label;
class Button;
class TextureWidget;
}  // namespace engine::ui

namespace parts {

// A child object named `name` at (x, y) of its parent.
engine::GameObject* Child(engine::GameObject* parent, std::string_view name, float x = 0, float y = 0);
// A sprite of the common atlas (empty when the package has no such sprite).
engine::ui::Sprite* AddSprite(engine::GameObject* object, std::string_view spriteName, int width, int height,
                              int depth, engine::ui::SpriteType type = engine::ui::SpriteType::Sliced);
// A sprite of the named atlas of the content bundles (empty when there is no such sprite).
engine::ui::Sprite* AddAtlasSprite(engine::GameObject* object, std::string_view atlasName,
                                   std::string_view spriteName, int width, int height, int depth,
                                   engine::ui::SpriteType type = engine::ui::SpriteType::Simple);
// A sprite of the application package's own common atlas, for screens shown before the content is
// downloaded (empty when the package has no such sprite).
engine::ui::Sprite* AddPackageSprite(engine::GameObject* object, std::string_view spriteName, int width,
                                     int height, int depth,
                                     engine::ui::SpriteType type = engine::ui::SpriteType::Sliced);
// A box of one colour.
engine::ui::TextureWidget* AddPlain(engine::GameObject* object, engine::gfx::Color color, int width,
                                    int height, int depth);
// A picture of the application package at its own size (a warning and an empty widget when it is missing).
// The application package's particle picture "Textures/Common/<name>" (white, tinted by its emitter);
// nothing, with a warning, when the package lacks it (the emitter then draws plain squares).
engine::gfx::TexturePtr ParticleTexture(std::string_view name);
engine::ui::TextureWidget* AddPackageTexture(engine::GameObject* object, std::string_view path, int depth);
engine::ui::Label* AddLabel(engine::GameObject* object, int fontSize, int width, int height, int depth,
                            engine::gfx::Color color = engine::gfx::Color::black());
// A block of text of fixed width: lines wrap at the width and the height follows them.
engine::ui::Label* AddParagraph(engine::GameObject* object, int fontSize, int width, int height, int depth,
                                engine::ui::TextAlign align,
                                engine::gfx::Color color = engine::gfx::Color::white());
// A label showing a bundle text (local when isLocal), written each time it is shown.
engine::ui::Label* AddTextLabel(engine::GameObject* object, int textCode, int fontSize, int width, int height,
                                int depth, bool isLocal = false);
// A bundle text (local when isLocal) in one colour, kept inside its box.
engine::ui::Label* AddCaption(engine::GameObject* object, int textCode, int fontSize, int width, int height,
                              int depth, engine::gfx::Color color, bool isLocal = false);
// Keeps a label's text inside its box: wrapped at its width, the font shrunk until it fits, aligned as
// asked (centred by default). Returns the label.
engine::ui::Label* KeepInBox(engine::ui::Label* label, bool isCentred = true);
// A touch box of that size and a button calling `onClick`.
engine::ui::Button* AddButton(engine::GameObject* object, int width, int height,
                              std::function<void()> onClick);
// A full-screen touch box that swallows presses.
void AddBlocker(engine::GameObject* object);
// A popup's dim: a child "Dim" of `root`, a black veil of that opacity over the whole screen that swallows
// presses.
engine::GameObject* AddDim(engine::GameObject* root, float alpha = 0.6f);

}  // namespace parts
