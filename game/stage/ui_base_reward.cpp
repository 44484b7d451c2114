/*
 * Keeps a copy of the row's reward while the layer is shown; FinishDirection does nothing once the
 * flag is down.
 */
#include "game/stage/ui_base_layers.h"

void UIBaseReward::UpdateUI(const VNRewardData& data) {
    m_Data = data;
    EnableDirection(true);
    Show();
}

void UIBaseReward::FinishDirection() {
    if (!EnableDirection())
        return;
    Hide();
    EnableDirection(false);
}
