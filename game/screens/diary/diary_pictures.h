#pragma once
// The illustrations of a character from the Illust bundle: element `n` of its REPLAY list (0 = its ending).
#include "engine/gfx/texture.h"

namespace engine::ui {
class TextureWidget;
}

namespace DiaryPictures {

// The picture, or nullptr with a log line naming what is missing (the character, the element or the file).
engine::gfx::TexturePtr LoadReplay(int characterIndex, int n);
// Shows it on `widget` at its natural size; false (the widget unchanged) when there is none.
bool ShowReplay(engine::ui::TextureWidget* widget, int characterIndex, int n, engine::gfx::TexturePtr& held);

}  // namespace DiaryPictures
