/*
 * Builds interface pieces in code, by creating a child object or by adding components to a given
 * one and setting their size, depth and look. Apart from the blocker, the new piece is handed
 * back, so the caller can go on adjusting it. No state is kept between calls.
 */
#include "game/screens/lobby/template_parts.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/touch_area.h"
#include "game/assets/sprite_manager.h"
#include "game/screens/lobby/bundle_text_label.h"

namespace lobby_parts {

engine::GameObject* Child(engine::GameObject* parent, std::string_view name, float x, float y) {
    engine::GameObject* object = engine::GameObject::create(std::string(name), parent);
    object->transform().setLocalPosition({x, y, 0});
    return object;
}

engine::ui::Sprite* AddSprite(engine::GameObject* object, std::string_view spriteName, int width, int height,
                              int depth, engine::ui::SpriteType type) {
    auto* sprite = object->addComponent<engine::ui::Sprite>();
    // The picture is chosen before the size is set, so the caller's width and height have the last
    // word.
    SpriteManager::Instance()->UpdateCommon(sprite, spriteName, false);
    sprite->setSpriteType(type);
    sprite->setSize(width, height);
    sprite->setDepth(depth);
    return sprite;
}

engine::ui::Label* AddLabel(engine::GameObject* object, int fontSize, int width, int height, int depth) {
    auto* label = object->addComponent<engine::ui::Label>();
    label->setFontSize(fontSize);
    label->setSize(width, height);
    label->setDepth(depth);
    // Black is only the starting colour; a caller that wants another sets it on the returned
    // label.
    label->setColor(engine::gfx::Color::black());
    return label;
}

engine::ui::Label* AddTextLabel(engine::GameObject* object, int textCode, int fontSize, int width, int height,
                                int depth, bool isLocal) {
    engine::ui::Label* label = AddLabel(object, fontSize, width, height, depth);
    auto* text = object->addComponent<BundleTextLabel>();
    text->m_TextCode = textCode;
    text->m_IsLocal = isLocal;
    return label;
}

engine::ui::Button* AddButton(engine::GameObject* object, int width, int height,
                              std::function<void()> onClick) {
    object->addComponent<engine::ui::TouchArea>()->setBox(
        {0, 0}, {static_cast<float>(width), static_cast<float>(height)});
    auto* button = object->addComponent<engine::ui::Button>();
    // An empty handler is left out, so a caller may pass nullptr and add handlers to the returned
    // button.
    if (onClick)
        button->addOnClick(std::move(onClick));
    return button;
}

void AddBlocker(engine::GameObject* object) {
    // No handler comes with the touch box; a caller that wants to hear the presses adds a Button
    // to the same object.
    object->addComponent<engine::ui::TouchArea>()->setBox({0, 0}, {720, 1560});
}

}  // namespace lobby_parts
