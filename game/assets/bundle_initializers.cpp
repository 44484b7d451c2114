/*
 * Each component fetches its picture through SpriteManager once, at creation, and then destroys
 * itself, so its fields must be filled before onCreate runs.
 */
#include "game/assets/bundle_initializers.h"

#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/sprite_manager.h"
#include "game/tables/asset_bundle_setting.h"

void BundleSpriteInitializer::onCreate() {
    if (m_Sprite) {
        // With m_Path "Atlas/" and m_AtlasName "Main" the path ends in "Atlas/Main.asset".
        std::string path =
            AssetBundleSetting::Instance()->m_BundleResourcePath + m_Path + m_AtlasName + ".asset";
        m_Sprite->setAtlas(SpriteManager::Instance()->LoadAtlasFrom(m_BundleName, path, m_AtlasName));
        m_Sprite->setSpriteName(m_SpriteName);
    }
    engine::Destroy(this);
}

void BundleTextureInitializer::onCreate() {
    if (m_Texture) {
        // A null texture leaves the widget's current one in place.
        if (auto texture =
                SpriteManager::Instance()->LoadTexture(m_BundleName, m_TexturePath + m_TextureName))
            m_Texture->setTexture(texture);
    }
    engine::Destroy(this);
}
