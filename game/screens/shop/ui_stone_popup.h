#pragma once
// Tells the player how much of a stone something needs, and leads to the shop.
#include <string>

#include "game/frame/s_layer.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UIStonePopup : public SLayer {
    ENGINE_COMPONENT(UIStonePopup, SLayer)
public:
    engine::ui::Sprite* m_SpriteOfIcon = nullptr;
    engine::ui::Label* m_LabelOfMessage = nullptr;
    engine::ui::Label* m_LabelOfQty = nullptr;

    void UpdateUI(const PayData& data, const std::string& message);
    void OnTouchToShop();
    void OnEscapeEvent() override;
};
