#pragma once
// A widget showing a whole texture (a picture file or one made at run time). Its aspect can be free, or
// follow the texture's aspect from its width or from its height.
#include <cstdint>

#include "engine/gfx/texture.h"
#include "engine/ui/widget.h"

namespace engine::ui {

enum class AspectRatio : uint8_t { Free, BasedOnWidth, BasedOnHeight };

class TextureWidget : public Widget {
    ENGINE_COMPONENT_NAMED(TextureWidget, Widget, "engine::ui::TextureWidget")
public:
    const gfx::TexturePtr& texture() const { return m_Texture; }
    // nullptr clears the picture (the widget draws nothing).
    void setTexture(gfx::TexturePtr texture);

    AspectRatio aspectRatio() const { return m_Aspect; }
    void setAspectRatio(AspectRatio aspect);
    void setSize(int width, int height) override;

    Vec2 nativeSize() const override;
    void draw(DrawContext& context) override;

private:
    void applyAspect();

    gfx::TexturePtr m_Texture;
    AspectRatio m_Aspect = AspectRatio::Free;
};

}  // namespace engine::ui
