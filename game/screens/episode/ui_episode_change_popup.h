#pragma once
// Moves the story to another episode for the price of shop entry 99, then starts it.
#include "game/frame/s_layer.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UIEpisodeChangePopup : public SLayer {
    ENGINE_COMPONENT(UIEpisodeChangePopup, SLayer)
public:
    static constexpr int kSHOP_INDEX_CHANGE = 99;

    engine::ui::Label* m_LabelOfTitle = nullptr;
    engine::ui::Label* m_LabelOfDesc = nullptr;
    engine::ui::Sprite* m_SpriteOfPrice = nullptr;
    engine::ui::Label* m_LabelOfPrice = nullptr;
    DirectionData dirData;

    void UpdateUI(const DirectionData& data);
    void OnTouchPurchase();
    void OnEscapeEvent() override { Close(); }
    void Close();
    void DisposeObject() override { SLayer::DisposeObject(); }

    // How far the purchase has come.
    enum class kSTAGE { None, Purchased, Jumped };
    kSTAGE Stage() const { return m_Stage; }

private:
    void AfterPurchase();
    kSTAGE m_Stage = kSTAGE::None;
};
