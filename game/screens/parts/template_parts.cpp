/*
 * Builds the small pieces that screen templates are put together from: child objects, sprites,
 * textures, labels, buttons and touch blockers. The Add helpers put their components on the object
 * they are given, and bigger ones stack on smaller ones: AddCaption goes through AddTextLabel and
 * KeepInBox, AddDim through Child, AddPlain and AddBlocker. Pictures come from SpriteManager's
 * atlases or from package resources; a missing package file is logged and leaves the widget
 * without a picture rather than stopping the build.
 */
#include "game/screens/parts/template_parts.h"

#include <string>

#include "engine/core/log.h"
#include "engine/gfx/atlas.h"
#include "engine/gfx/texture.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/label_text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "game/assets/sprite_manager.h"
#include "game/screens/parts/bundle_text_label.h"

namespace parts {

namespace {
// Loads the atlas on the first call and keeps it in a static. A failure is remembered too: later
// calls return null without another lookup or log line.
engine::gfx::AtlasPtr PackageCommonAtlas() {
    static engine::gfx::AtlasPtr atlas;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const std::string path = std::string("Atlas/") + SpriteManager::kCOMMON_ATLAST_NAME;
        if (auto file = engine::Resources::resolve(path, {".asset"}))
            atlas = engine::gfx::Atlas::load(file->string());
        if (!atlas)
            engine::logWarning("No package atlas " + path);
    }
    return atlas;
}
}  // namespace

engine::GameObject* Child(engine::GameObject* parent, std::string_view name, float x, float y) {
    engine::GameObject* object = engine::GameObject::create(std::string(name), parent);
    object->transform().setLocalPosition({x, y, 0});
    return object;
}

engine::ui::Sprite* AddSprite(engine::GameObject* object, std::string_view spriteName, int width, int height,
                              int depth, engine::ui::SpriteType type) {
    auto* sprite = object->addComponent<engine::ui::Sprite>();
    SpriteManager::Instance()->UpdateCommon(sprite, spriteName, false);
    sprite->setSpriteType(type);
    sprite->setSize(width, height);
    sprite->setDepth(depth);
    return sprite;
}

engine::ui::Sprite* AddAtlasSprite(engine::GameObject* object, std::string_view atlasName,
                                   std::string_view spriteName, int width, int height, int depth,
                                   engine::ui::SpriteType type) {
    auto* sprite = object->addComponent<engine::ui::Sprite>();
    // The atlas goes in first, since the sprite name is looked up in it.
    SpriteManager::Instance()->UpdateAtlas(sprite, atlasName);
    sprite->setSpriteName(spriteName);
    sprite->setSpriteType(type);
    sprite->setSize(width, height);
    sprite->setDepth(depth);
    return sprite;
}

engine::ui::Sprite* AddPackageSprite(engine::GameObject* object, std::string_view spriteName, int width,
                                     int height, int depth, engine::ui::SpriteType type) {
    auto* sprite = object->addComponent<engine::ui::Sprite>();
    sprite->setAtlas(PackageCommonAtlas());
    // Without the atlas there is nothing to look the name up in; the sprite still gets its type,
    // size and depth and is returned.
    if (sprite->atlas())
        sprite->setSpriteName(spriteName);
    sprite->setSpriteType(type);
    sprite->setSize(width, height);
    sprite->setDepth(depth);
    return sprite;
}

engine::ui::TextureWidget* AddPlain(engine::GameObject* object, engine::gfx::Color color, int width,
                                    int height, int depth) {
    auto* texture = object->addComponent<engine::ui::TextureWidget>();
    // The white texture takes on the widget's colour, so a flat area needs no picture of its own.
    texture->setTexture(engine::gfx::Texture::white());
    texture->setColor(color);
    texture->setSize(width, height);
    texture->setDepth(depth);
    return texture;
}

// Returns null when the file is missing or does not load, so callers must allow for that.
engine::gfx::TexturePtr ParticleTexture(std::string_view name) {
    const std::string path = "Textures/Common/" + std::string(name);
    auto file = engine::Resources::resolve(path, {".png"});
    engine::gfx::TexturePtr picture = file ? engine::gfx::Texture::load(file->string()) : nullptr;
    if (!picture)
        engine::logWarning("No package picture " + path);
    return picture;
}

engine::ui::TextureWidget* AddPackageTexture(engine::GameObject* object, std::string_view path, int depth) {
    auto* texture = object->addComponent<engine::ui::TextureWidget>();
    texture->setDepth(depth);
    auto file = engine::Resources::resolve(std::string(path), {".png"});
    auto picture = file ? engine::gfx::Texture::load(file->string()) : nullptr;
    if (!picture) {
        engine::logWarning("No package picture " + std::string(path));
        // The widget comes back without a texture and with just its depth set, so the caller still
        // has an object to work on.
        return texture;
    }
    texture->setTexture(picture);
    // Takes the size from the picture, so the texture has to be set first.
    texture->makePixelPerfect();
    return texture;
}

engine::ui::Label* AddLabel(engine::GameObject* object, int fontSize, int width, int height, int depth,
                            engine::gfx::Color color) {
    auto* label = object->addComponent<engine::ui::Label>();
    label->setFontSize(fontSize);
    label->setSize(width, height);
    label->setDepth(depth);
    label->setColor(color);
    return label;
}

// The height is a starting value: with ResizeHeight it follows the text, while the width stays as
// given.
engine::ui::Label* AddParagraph(engine::GameObject* object, int fontSize, int width, int height, int depth,
                                engine::ui::TextAlign align, engine::gfx::Color color) {
    engine::ui::Label* label = AddLabel(object, fontSize, width, height, depth, color);
    label->setAlign(align);
    label->setOverflow(engine::ui::Overflow::ResizeHeight);
    return label;
}

// The text is not written here: BundleTextLabel::onEnable fetches it by the code stored below and
// needs the Label on the same object.
engine::ui::Label* AddTextLabel(engine::GameObject* object, int textCode, int fontSize, int width, int height,
                                int depth, bool isLocal) {
    engine::ui::Label* label = AddLabel(object, fontSize, width, height, depth);
    auto* text = object->addComponent<BundleTextLabel>();
    text->m_TextCode = textCode;
    text->m_IsLocal = isLocal;
    return label;
}

// Text too long for the label is shrunk to fit instead of spilling over. Returns the label it was
// given, so it can wrap an AddLabel call.
engine::ui::Label* KeepInBox(engine::ui::Label* label, bool isCentred) {
    label->setOverflow(engine::ui::Overflow::ShrinkContent);
    label->setAlign(isCentred ? engine::ui::TextAlign::Center : engine::ui::TextAlign::Left);
    return label;
}

// The touch box is centred on the object: 240 x 80 reaches from -120 to 120 across and from -40 to
// 40 in height. An empty onClick is allowed and adds no handler.
engine::ui::Button* AddButton(engine::GameObject* object, int width, int height,
                              std::function<void()> onClick) {
    object->addComponent<engine::ui::TouchArea>()->setBox(
        {0, 0}, {static_cast<float>(width), static_cast<float>(height)});
    auto* button = object->addComponent<engine::ui::Button>();
    if (onClick)
        button->addOnClick(std::move(onClick));
    return button;
}

// A touch area with no Button, so a touch that lands on it triggers no action.
void AddBlocker(engine::GameObject* object) {
    object->addComponent<engine::ui::TouchArea>()->setBox({0, 0}, {720, 1560});
}

// The dim is drawn at depth 0, below the pieces a popup adds at 1 and up, and carries the blocker
// itself.
engine::GameObject* AddDim(engine::GameObject* root, float alpha) {
    engine::GameObject* dim = Child(root, "Dim");
    AddPlain(dim, {0, 0, 0, alpha}, 720, 1560, 0);
    AddBlocker(dim);
    return dim;
}

engine::ui::Label* AddCaption(engine::GameObject* object, int textCode, int fontSize, int width, int height,
                              int depth, engine::gfx::Color color, bool isLocal) {
    engine::ui::Label* label =
        KeepInBox(AddTextLabel(object, textCode, fontSize, width, height, depth, isLocal));
    label->setColor(color);
    return label;
}

}  // namespace parts
