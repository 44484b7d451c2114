#pragma once
// The bar over every lobby panel with the player's tickets, hints and premium currency, and the way to the
// shop and the settings.
#include "engine/core/enum_names.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class Label;
}

class UITopBar : public SLayer {
    ENGINE_COMPONENT(UITopBar, SLayer)
public:
    enum class kNOTIFY { UpdateAssets = 0, UpdateHint = 1, UpdateTicket = 2, UpdateCash = 3 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, UpdateAssets, UpdateHint, UpdateTicket, UpdateCash)
    static constexpr int kITEM_TICKET = 211;
    static constexpr int kITEM_HINT = 201;
    static constexpr int kITEM_CASH = 200;

    static constexpr float kDIRECTION_DURATION = 0.8f;
    static constexpr float kDIRECTION_RISE = 36.0f;

    engine::ui::Label* m_LabelOfTicket = nullptr;
    engine::ui::Label* m_LabelOfHint = nullptr;
    engine::ui::Label* m_LabelOfCash = nullptr;
    // Where each count's change marker (a pooled asset direction with the item and the difference) rises.
    engine::GameObject* m_AnchorOfTicket = nullptr;
    engine::GameObject* m_AnchorOfHint = nullptr;
    engine::GameObject* m_AnchorOfCash = nullptr;

    void Initialization() override;
    void Notify(EnumValue value) override;
    void DisposeObject() override { SLayer::DisposeObject(); }

    void OnTouchTicket();
    void OnTouchHint();
    void OnTouchCash();
    void OnTouchSetting();

private:
    // Writes the count of `itemCode`; a count that changes first shows the difference at its anchor.
    static void UpdateLabel(engine::ui::Label* label, engine::GameObject* anchor, int itemCode);
    static void ShowDirection(engine::GameObject* anchor, int itemCode, long long difference);

protected:
    // Markers that have faded go back to their pool.
    void update() override;
};
