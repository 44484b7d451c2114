/*
 * Holds the row's callback until FinishDirection, which lowers the flag before running it, so a
 * row started by the callback keeps its own raised flag.
 */
#include "game/stage/ui_base_layers.h"

void UIBaseChatting::UpdateUI(const VNScriptData& data, Action endCallback) {
    UpdateEndCallback(std::move(endCallback));
    EnableDirection(true);
    Show();
}

void UIBaseChatting::FinishDirection() {
    EnableDirection(false);
    ExecuteEndCallback();
}
