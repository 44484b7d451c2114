#pragma once
// Template components that put a fixed picture from a content bundle on their widget when their object is
// created, then remove themselves.
#include <string>

#include "game/frame/s_object.h"

namespace engine::ui {
class Sprite;
class TextureWidget;
}  // namespace engine::ui

class BundleSpriteInitializer : public SObject {
    ENGINE_COMPONENT(BundleSpriteInitializer, SObject)
public:
    engine::ui::Sprite* m_Sprite = nullptr;
    std::string m_BundleName;
    std::string m_Path;  // folder of the atlas inside the bundle, e.g. "Atlas/"
    std::string m_AtlasName;
    std::string m_SpriteName;

    void DisposeObject() override { m_Sprite = nullptr; }

protected:
    void onCreate() override;
};

class BundleTextureInitializer : public SObject {
    ENGINE_COMPONENT(BundleTextureInitializer, SObject)
public:
    engine::ui::TextureWidget* m_Texture = nullptr;
    std::string m_BundleName;
    std::string m_TextureName;
    std::string m_TexturePath;  // folder inside the bundle, e.g. "Textures/BG/"

    void DisposeObject() override { m_Texture = nullptr; }

protected:
    void onCreate() override;
};
