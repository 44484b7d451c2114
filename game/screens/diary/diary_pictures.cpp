/*
 * Turns a character and an element number into an illustration. DiaryRules gives the image name
 * and the path, SpriteManager loads the texture, and ShowReplay puts it on a widget. A missing
 * name and a missing file are logged apart, and both end in nullptr.
 */
#include "game/screens/diary/diary_pictures.h"

#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/sprite_manager.h"
#include "game/screens/diary/diary_rules.h"
#include "game/tables/k_bundle.h"
#include "game/tables/table_manager.h"

namespace DiaryPictures {

engine::gfx::TexturePtr LoadReplay(int characterIndex, int n) {
    const std::string name =
        DiaryRules::ReplayImage(TableManager::Instance()->GetCharacterData(characterIndex), n);
    if (name.empty()) {
        engine::logError("The character " + std::to_string(characterIndex) + " has no illustration " +
                         std::to_string(n));
        return nullptr;
    }
    engine::gfx::TexturePtr texture = SpriteManager::Instance()->LoadTexture(
        engine::enumName(kBUNDLE::Illust), DiaryRules::IllustPath(name));
    if (!texture)
        engine::logError("No illustration " + name + " in the Illust bundle");
    return texture;
}

bool ShowReplay(engine::ui::TextureWidget* widget, int characterIndex, int n, engine::gfx::TexturePtr& held) {
    engine::gfx::TexturePtr texture = LoadReplay(characterIndex, n);
    // The load comes before this check, so a missing picture is logged even when there is no
    // widget.
    if (!texture || !widget)
        return false;
    // The caller's handle changes only after a successful load, in step with the widget.
    held = texture;
    widget->setTexture(texture);
    widget->makePixelPerfect();
    // An earlier user may have left the widget turned; each new picture starts upright.
    widget->gameObject().transform().setLocalRotation(engine::Quat::identity());
    return true;
}

}  // namespace DiaryPictures
