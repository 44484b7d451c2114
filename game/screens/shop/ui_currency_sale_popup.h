#pragma once
// The event banners shown on arrival in the lobby: each currency-sale row whose period holds now, in table
// order; the offerwall's banner opens its wall, the others (and the back key) go on to the next banner.
#include <vector>

#include "game/frame/s_layer.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UICurrencySalePopUp : public SLayer {
    ENGINE_COMPONENT(UICurrencySalePopUp, SLayer)
public:
    static constexpr int kTEXT_PERIOD = 1624;

    engine::ui::Label* m_LabelOfTitle = nullptr;
    engine::ui::Label* m_LabelOfSub = nullptr;
    engine::ui::Label* m_LabelOfPeriod = nullptr;
    engine::ui::Sprite* m_SpriteOfBanner = nullptr;

    void Initialization() override;
    void OnTouchConfirm();
    void OnEscapeEvent() override;
    // The row shown now, or -1 (closing).
    int Current() const { return m_Index; }
    const std::vector<CurrencySaleData>& Rows() const { return m_Rows; }

protected:
    void update() override;

private:
    void ShowFrom(int index);
    std::vector<CurrencySaleData> m_Rows;
    int m_Index = -1;
    bool m_IsClosing = false;
};
