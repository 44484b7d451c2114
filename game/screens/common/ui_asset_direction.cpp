/*
 * Fills the marker and shows it, and gives it back to its pool on disposal.
 */
#include "game/screens/common/ui_asset_direction.h"

#include <string>

#include "engine/ui/label.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/pool_manager.h"

void UIAssetDirection::UpdateUI(int itemCode, int qty) {
    SpriteManager::Instance()->UpdateItem(m_SpriteOfItem, itemCode, false);  // at the marker's own size
    if (m_LabelOfQty)
        m_LabelOfQty->setText(std::to_string(qty));
    // Shown last, so a reused marker does not appear with its former quantity.
    Show();
}

void UIAssetDirection::DisposeObject() {
    PoolManager::Instance()->Push<UIAssetDirection>({this});
}
