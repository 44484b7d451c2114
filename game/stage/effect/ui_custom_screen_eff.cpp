/*
 * Counts down the effect's time and destroys its object at zero; Play has to come before the first
 * update, since the time starts at 0 and would end the effect at once.
 */
#include "game/stage/effect/ui_custom_screen_eff.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

void UICustomScreenEff::Play(float rowDuration, float value) {
    m_IsPlaying = true;
    m_ElapseTime = duration > 0 ? duration : rowDuration;
}

void UICustomScreenEff::update() {
    if (m_IsDestroyed)
        return;
    m_ElapseTime -= engine::Time::deltaTime();
    if (m_ElapseTime <= 0) {
        m_IsPlaying = false;
        DestroySelf();
    }
}

void UICustomScreenEff::onDisable() {
    m_IsPlaying = false;
    DestroySelf();
}

void UICustomScreenEff::DestroySelf() {
    if (m_IsDestroyed)
        return;
    // Set before Destroy, because taking the object down can call onDisable and lead back here.
    m_IsDestroyed = true;
    engine::logDebug("Destroyed custom screen effect " + CacheGameObject().name());
    engine::Destroy(&CacheGameObject());
}
