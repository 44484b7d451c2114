/*
 * Advances the clocks of two timed layers on each update and asks GameManager to pop them when
 * their time is up.
 */
#include "game/frame/popups/ui_fade.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/sprite.h"
#include "game/frame/game_manager.h"

void UIFade::Initialization() {
    SLayer::Initialization();
    m_Time = 0;
    m_Done = false;
    if (m_SpriteBG)
        m_SpriteBG->setAlpha(0);
}

void UIFade::update() {
    if (m_Done)
        return;
    m_Time += engine::Time::deltaTime();
    // After 0.75 seconds alpha is 0.75 / 1.5 = 0.5; min caps the final step at 1.
    float alpha = std::min(m_Time / kDURING, 1.0f);
    if (m_SpriteBG)
        m_SpriteBG->setAlpha(alpha);
    if (alpha >= 1.0f) {
        // Set before Pop, so a further update() cannot pop the layer twice.
        m_Done = true;
        GameManager::Instance()->Pop(this);
    }
}

void UITouchIgnore::update() {
    m_Time += engine::Time::deltaTime();
    if (m_Time >= m_Duration)
        GameManager::Instance()->Pop(this);
}
