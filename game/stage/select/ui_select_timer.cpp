/*
 * Counts m_RemainTime down from the value given to UpdateUI and shows what is left as a fraction
 * of the bar. Reaching 0 sends TimeOut to UISelect and pops this layer; Pause and Resume through
 * Notify halt and continue the count without changing it.
 */
#include "game/stage/select/ui_select_timer.h"

#include "engine/core/time.h"
#include "engine/ui/sprite.h"
#include "game/frame/game_manager.h"
#include "game/frame/popups/ui_base_network_progress.h"
#include "game/stage/select/screen_links.h"
#include "game/stage/select/ui_select.h"

void UISelectTimer::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = false;
    IsTopCheckable = false;
}

void UISelectTimer::UpdateUI(float time) {
    m_Duration = time;
    m_RemainTime = time;
    m_IsPause = false;
    if (m_Slider)
        m_Slider->setFillAmount(1);
}

void UISelectTimer::Notify(EnumValue value) {
    if (value.m_Name == engine::enumName(kNOTIFY::Pause))
        m_IsPause = true;
    else if (value.m_Name == engine::enumName(kNOTIFY::Resume))
        m_IsPause = false;
}

void UISelectTimer::fixedUpdate() {
    // A duration of 0 or less never times out, and the division at the end never sees a zero.
    if (m_IsPause || m_Duration <= 0)
        return;
    GameManager* gm = GameManager::Instance();
    // The player is busy with a request or buying a hint: the time does not run.
    if (gm->IsActive<UINetworkProgress>() || ScreenLinks::IsActive("UICharacterPopup"))
        return;
    m_RemainTime -= engine::Time::fixedDeltaTime();
    if (m_RemainTime <= 0) {
        // Pausing before the notification keeps a further fixed step from sending TimeOut twice.
        m_IsPause = true;
        gm->Notify<UISelect>(UISelect::kNOTIFY::TimeOut);
        gm->Pop<UISelectTimer>();
        return;
    }
    // With 3 of 12 seconds left the bar is filled to 0.25.
    if (m_Slider)
        m_Slider->setFillAmount(m_RemainTime / m_Duration);
}
