/*
 * Handles the three reading rows: each accepted touch changes ReadingSettings and then calls
 * UpdateUI, which redraws all rows from the stored values. The rows keep no copy of the settings,
 * so what they show always comes from that shared record.
 */
#include "game/screens/setting/ui_setting_reading.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_toast.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/parts/style_colors.h"
#include "game/screens/setting/ui_setting.h"
#include "game/services/read_aloud/read_aloud.h"
#include "game/services/read_aloud/reading_settings.h"
#include "game/services/sound_names.h"
#include "game/tables/text_manager.h"

// Without a speech engine the stored choice stays untouched, and the player gets the lock sound
// and a toast.
void UISettingReading::OnTouchReadAloud() {
    if (!ReadAloud::Instance().IsAvailable()) {
        LobbyFeedback::PlayEffect(kSFX::LOCK);
        if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
            toast->Show(kTEXT_NO_VOICE, nullptr, 0, true);
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    ReadingSettings& settings = ReadingSettings::Instance();
    settings.SetReadAloud(!settings.IsReadAloud());
    // Reads the value just stored; switching off also stops the reading in progress instead of
    // letting it run on.
    if (!settings.IsReadAloud())
        ReadAloud::Instance().Stop();
    UpdateUI();
}

void UISettingReading::OnTouchTextSpeed() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    ReadingSettings& settings = ReadingSettings::Instance();
    settings.SetSpeed(ReadingSettings::NextSpeed(settings.Speed()));
    UpdateUI();
}

void UISettingReading::OnTouchTextSize() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    ReadingSettings& settings = ReadingSettings::Instance();
    settings.SetSize(ReadingSettings::NextSize(settings.Size()));
    UpdateUI();
}

void UISettingReading::UpdateUI() {
    ReadingSettings& settings = ReadingSettings::Instance();
    TextManager* texts = TextManager::Instance();
    const bool available = ReadAloud::Instance().IsAvailable();
    // The check mark needs both conditions, so a stored "on" shows as unchecked while no speech
    // engine is available.
    if (m_RootOfCheckReadAloud)
        m_RootOfCheckReadAloud->setActive(available && settings.IsReadAloud());
    if (m_SpriteOfReadAloud)
        m_SpriteOfReadAloud->setColor(available ? UISetting::kBUTTON_ON : UISetting::kBUTTON_SPRITE_OFF);
    if (m_LabelOfReadAloud) {
        m_LabelOfReadAloud->setText(
            texts->GetLocalText(available ? kTEXT_READ_ALOUD : kTEXT_READ_ALOUD_UNAVAILABLE));
        m_LabelOfReadAloud->setColor(available ? parts::kINK : UISetting::kBUTTON_LABEL_OFF);
    }
    // The speed's numeric value is added to the first name's code: value 1 gives 12104 + 1 =
    // 12105. The enum must therefore start at 0 and keep the order of the texts.
    if (m_LabelOfTextSpeed) {
        m_LabelOfTextSpeed->setText(
            engine::format(texts->GetLocalText(kTEXT_TEXT_SPEED),
                           texts->GetLocalText(kTEXT_SPEED_NAMES + static_cast<int>(settings.Speed()))));
    }
    // Built like the speed label, from code 12107 on.
    if (m_LabelOfTextSize) {
        m_LabelOfTextSize->setText(
            engine::format(texts->GetLocalText(kTEXT_TEXT_SIZE),
                           texts->GetLocalText(kTEXT_SIZE_NAMES + static_cast<int>(settings.Size()))));
    }
}
