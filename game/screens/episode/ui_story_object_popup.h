#pragma once
// Buys the story object a priced choice needs, for the price of the shop entry of the same code.
#include "game/frame/s_layer.h"
#include "game/story/vn_story_object_popup.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UIStoryObjectPopup : public SLayer, public VNStoryObjectPopup {
    ENGINE_COMPONENT(UIStoryObjectPopup, SLayer)
public:
    engine::ui::Label* m_LabelOfDesc = nullptr;
    engine::ui::Sprite* m_SpriteOfObject = nullptr;
    engine::ui::Label* m_LabelOfQty = nullptr;
    engine::ui::Label* m_LabelOfName = nullptr;
    engine::ui::Sprite* m_SpriteOfPrice = nullptr;
    engine::ui::Label* m_LabelOfPrice = nullptr;
    // The object and how many of it (a choice's price).
    struct PayData {
        int NEED_INDEX = 0;
        int NEED_QTY = 0;
    } m_Data;

    // Defined apart (story_object_popup_pay.cpp): the story records and the tables cannot share a file.
    void UpdateUI(const VNSelectPayData& data) override;
    void UpdateUI(int needIndex, int needQty);
    void OnTouchPurchase();
    void OnEscapeEvent() override;
    void DisposeObject() override { SLayer::DisposeObject(); }

private:
    void Close();
};
