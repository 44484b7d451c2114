#pragma once
// A widget showing one sprite of an atlas: simple (stretched), sliced (nine-slice with the sprite's borders)
// or filled (the left part, fill 0..1). An unknown sprite name leaves the widget empty and writes an error
// line naming the atlas and the sprite.
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/atlas.h"
#include "engine/ui/sprite_geometry.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class Sprite : public Widget {
    ENGINE_COMPONENT_NAMED(Sprite, Widget, "engine::ui::Sprite")
public:
    const gfx::AtlasPtr& atlas() const { return m_Atlas; }
    void setAtlas(gfx::AtlasPtr atlas);
    const std::string& spriteName() const { return m_SpriteName; }
    void setSpriteName(std::string_view name);
    // The sprite rectangle in use, or nullptr (no atlas, unknown name).
    const gfx::SpriteRect* spriteRect() const;

    SpriteType spriteType() const { return m_Type; }
    void setSpriteType(SpriteType type);
    float fillAmount() const { return m_Fill; }
    void setFillAmount(float fill);

    Vec2 nativeSize() const override;
    void draw(DrawContext& context) override;
    void rebuild() override;

private:
    void resolve();

    gfx::AtlasPtr m_Atlas;
    std::string m_SpriteName;
    const gfx::SpriteRect* m_Rect = nullptr;
    SpriteType m_Type = SpriteType::Simple;
    float m_Fill = 1.0f;
    std::vector<TexturedQuad> m_Quads;
};

}  // namespace engine::ui
