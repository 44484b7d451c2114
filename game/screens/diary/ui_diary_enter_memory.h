#pragma once
// The purchase popup of a memory on sale: its price, and the button that buys and plays it (the server
// charges the stones with the start of the episode).
#include <optional>

#include "game/frame/s_layer.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
}

class UIDiaryEnterMemory : public SLayer {
    ENGINE_COMPONENT(UIDiaryEnterMemory, SLayer)
public:
    engine::ui::Label* m_LabelOfDesc = nullptr;
    std::optional<DirectionData> dirData;

    void UpdateUI(const DirectionData& data);
    // Starts the memory on the server (which charges its price); a refusal leaves the popup as it was.
    void OnTouchPurchase();
    void OnEscapeEvent() override;
    void DisposeObject() override;
};
