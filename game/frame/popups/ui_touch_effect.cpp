/*
 * Plays a particle on Show and polls it on each update; without a particle the object returns to
 * its pool on the first update.
 */
#include "game/frame/popups/ui_touch_effect.h"

#include "engine/ui/particle_emitter.h"
#include "game/frame/pool_manager.h"

void UITouchEffect::Show() {
    SObject::Show();
    if (m_Particle)
        m_Particle->play();
}

void UITouchEffect::update() {
    if (!m_Particle || !m_Particle->isPlaying())
        DisposeObject();
}

void UITouchEffect::DisposeObject() {
    PoolManager::Instance()->Push<UITouchEffect>({this});
}
