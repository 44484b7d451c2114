#pragma once
// The small item-change marker the top bar shows when a currency amount changes: the item's icon and the
// quantity. Pooled (boot creates its pool at every start); its disposal returns it to the pool.
#include "game/frame/s_object.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UIAssetDirection : public SObject {
    ENGINE_COMPONENT(UIAssetDirection, SObject)
public:
    engine::ui::Sprite* m_SpriteOfItem = nullptr;
    engine::ui::Label* m_LabelOfQty = nullptr;

    // Icon of `itemCode` at the marker's size, `qty` in decimal, then shown.
    void UpdateUI(int itemCode, int qty);
    void DisposeObject() override;
};
