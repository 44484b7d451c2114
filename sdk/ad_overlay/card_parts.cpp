/*
 * Builds small widget trees under a parent the caller supplies, for the full-screen cards of this
 * folder. The box and the label are the base pieces, and the button is a box with a label inside
 * it plus touch handling. Nothing is kept here between calls; the caller holds the result through
 * its parent.
 */
#include "sdk/ad_overlay/card_parts.h"

#include "engine/core/game_object.h"
#include "engine/gfx/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"

namespace sdk::cards {

using engine::GameObject;
using engine::gfx::Color;

GameObject* box(const char* name, GameObject* parent, engine::Vec3 position, int width, int height,
                Color color, int depth) {
    GameObject* object = GameObject::create(name, parent);
    object->transform().setLocalPosition(position);
    auto* widget = object->addComponent<engine::ui::TextureWidget>();
    widget->setTexture(engine::gfx::Texture::white());
    widget->setSize(width, height);
    widget->setColor(color);
    widget->setDepth(depth);
    return object;
}

// Hands back the widget instead of its object, so callers can go on to set colour, size or
// alignment.
engine::ui::Label* label(const char* name, GameObject* parent, engine::Vec3 position, int size,
                         const std::string& text, int depth) {
    GameObject* object = GameObject::create(name, parent);
    object->transform().setLocalPosition(position);
    auto* widget = object->addComponent<engine::ui::Label>();
    widget->setFontSize(size);
    widget->setMarkup(false);  // the placement is outside text
    widget->setText(text);
    widget->setDepth(depth);
    return widget;
}

// The face sits at depth 3 and its text at 4, so a card's own boxes and labels should stay below 3
// to remain behind it.
GameObject* button(const char* name, GameObject* parent, engine::Vec3 position, const std::string& text,
                   std::function<void()> onClick) {
    GameObject* object = box(name, parent, position, 240, 80, Color{0.92f, 0.92f, 0.92f, 1.0f}, 3);
    label("Text", object, {}, 32, text, 4)->setColor(Color::black());
    object->addComponent<engine::ui::TouchArea>()->fitToWidgets();
    object->addComponent<engine::ui::Button>()->addOnClick(std::move(onClick));
    return object;
}

}  // namespace sdk::cards
