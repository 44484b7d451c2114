#pragma once
// The purchase popup of a costume not owned yet: its name, description, price and a preview of the character
// wearing it. Buying sends the costume's shop row to the server.
#include "game/frame/s_layer.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class TextureWidget;
}  // namespace engine::ui

class UIWardrobePopup : public SLayer {
    ENGINE_COMPONENT(UIWardrobePopup, SLayer)
public:
    engine::ui::Label* m_LabelOfName = nullptr;
    engine::ui::Label* m_LabelOfDesc = nullptr;
    engine::ui::Label* m_LabelOfPrice = nullptr;
    engine::ui::TextureWidget* m_TextureOfPreview = nullptr;
    ShopData m_ShopData;

    void UpdateUI(const ItemData& item);
    // Buys when the price is held; on a shortage the shop opens with its toast and nothing is sent.
    void OnTouch();
    void OnEscapeEvent() override;
    void DisposeObject() override;
};
