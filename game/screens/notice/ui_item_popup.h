#pragma once
// Obtained goods, one at a time: icon, name and quantity, an appearance animation and the reward sound. The
// back key (or a touch) steps to the next entry and closes the popup after the last. Grants that arrive while
// it shows join the end of its queue, so every grant is shown once, in the order it arrived.
#include <deque>

#include "game/frame/s_layer.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UIItemPopup : public SLayer {
    ENGINE_COMPONENT(UIItemPopup, SLayer)
public:
    static constexpr int kTEXT_ITEM = 1586;
    static constexpr float kAPPEAR_SECONDS = 0.25f;

    engine::ui::Label* m_LabelOfTitle = nullptr;
    engine::ui::Label* m_LabelOfItem = nullptr;
    engine::ui::Sprite* m_SpriteOfIcon = nullptr;
    engine::GameObject* m_Animation = nullptr;
    std::deque<ItemQtyData> m_Queue;

    // Shows `items` in the live item popup after what it still holds, or pushes one. Nothing for no items.
    static void Show(const std::deque<ItemQtyData>& items);

    void Initialization() override;
    // Takes the queue and shows its first entry; closes when there is none.
    void UpdateUI(std::deque<ItemQtyData> queue);
    void UpdateUI(const ItemQtyData& item);
    // Adds entries after the ones waiting.
    void Append(const std::deque<ItemQtyData>& items);
    void OnEscapeEvent() override;
    void OnTouchNext() { OnEscapeEvent(); }
    void DisposeObject() override;

    // The entry shown now (ITEM_CODE 0 before the first).
    const ItemQtyData& Shown() const { return m_Shown; }

private:
    void ShowNext();
    ItemQtyData m_Shown;
    bool m_IsClosing = false;
};
