/*
 * Fills the developer's overlay for one row and hands control straight back, so the overlay never
 * holds the stage up; outside bundle mode it stays hidden but still runs the callback.
 */
#include "game/stage/options/ui_debug.h"

#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/story/vn_script_player.h"
#include "game/story/vn_tools.h"

void UIDebug::UpdateUI(const VNStoryData& data, int length, Action callback) {
    if (!VNTools::IsBundle()) {
        if (m_Root)
            m_Root->setActive(false);
        Hide();
    } else {
        VNScriptPlayer* player = VNScriptPlayer::Current();
        const int index = player ? player->GetCurrentIndex() : 0;
        if (m_Label) {
            m_Label->setText("FILE : " + (DirectionFile ? DirectionFile() : std::string()) +
                             "\nSELECT TYPE : " + std::to_string(data.SCRIPT.SELECT_TYPE) + "\n" +
                             std::to_string(index) + "/" + std::to_string(length));
        }
        // A length of 0 leaves the gauge empty instead of dividing by zero; row 12 of 48 fills it
        // to 0.25.
        if (m_SpriteOfGauge)
            m_SpriteOfGauge->setFillAmount(length > 0 ? static_cast<float>(index) / length : 0.0f);
        if (m_Root)
            m_Root->setActive(true);
        Show();
    }
    EnableDirection(false);
    if (callback)
        callback();
}
