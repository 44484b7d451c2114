/*
 * Unpacks a choice's price record for the popup's index-and-quantity UpdateUI.
 */
#include "game/screens/episode/ui_story_object_popup.h"
#include "game/story/vn_story_data.h"

void UIStoryObjectPopup::UpdateUI(const VNSelectPayData& data) {
    UpdateUI(data.NEED_INDEX, data.NEED_QTY);
}
