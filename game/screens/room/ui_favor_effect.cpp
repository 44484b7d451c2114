/*
 * Plays one favor gain and then closes itself. Both entry points work out the favor before the
 * gain and hand it to Play, which takes the gauge's two ends from RoomRules and starts the hearts.
 * From then on update moves the gauge each frame and pops the layer when the time is up.
 */
#include "game/screens/room/ui_favor_effect.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/game_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/room/room_rules.h"
#include "game/services/event_log.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

void UIFavorEffect::UpdateUI(int characterIndex, int addFavorValue) {
    // The record already holds the gain, so it is taken off again: a favor of 120 after a gain of
    // 20 plays from 100.
    Play(characterIndex, DataManager::Instance().GetFavor(characterIndex) - addFavorValue, addFavorValue);
}

void UIFavorEffect::UpdateUIBeforeGrant(int characterIndex, int addFavorValue) {
    // Here the record still holds the old value: 100 with a gain of 20 plays from 100 to 120.
    Play(characterIndex, DataManager::Instance().GetFavor(characterIndex), addFavorValue);
}

void UIFavorEffect::Play(int characterIndex, int favorBefore, int add) {
    LobbyFeedback::PlayEffect(kSFX::CHOICE_SUCCESS);
    if (m_SpriteOfFace)
        SpriteManager::Instance()->UpdateRoomFace(m_SpriteOfFace, characterIndex);
    TableManager* tables = TableManager::Instance();
    const RoomRules::FavorEffect effect = RoomRules::FavorEffectOf(
        characterIndex, favorBefore, add, tables->GetMaxFavor(characterIndex),
        tables->GetValue(Constants::kVALUE_FAVOR_SMALL), tables->GetValue(Constants::kVALUE_FAVOR_MIDDLE));
    m_StartFill = effect.m_Start;
    m_EndFill = effect.m_End;
    m_ElapsedTime = 0;
    if (m_SpriteOfGauge)
        m_SpriteOfGauge->setFillAmount(m_StartFill);
    if (m_LabelOfGain)
        m_LabelOfGain->setText(engine::format(TextManager::Instance()->GetBundleText(kTEXT_GAIN), add));
    if (m_Particle) {
        m_Particle->settings().m_EmissionRate = static_cast<float>(effect.m_ParticleRate);
        // The gauge runs as long as the emitter; without an emitter m_PlayTime keeps its earlier
        // value, 1.5 at first.
        m_PlayTime = m_Particle->settings().m_Duration;
        m_Particle->play();
    }
    m_IsPlaying = true;
    EventLog::Instance().Emit({"favor-effect",
                               0,
                               {{"CHARACTER_INDEX", static_cast<std::int64_t>(characterIndex)},
                                {"ADD", static_cast<std::int64_t>(add)},
                                {"END_FILL", static_cast<double>(m_EndFill)}}});
}

void UIFavorEffect::update() {
    if (!m_IsPlaying)
        return;
    m_ElapsedTime += engine::Time::deltaTime();
    if (m_ElapsedTime <= m_PlayTime) {
        // Halfway, at 0.75 of 1.5 seconds, a gauge from 0.2 to 0.6 stands at 0.4.
        const float t = std::clamp(m_PlayTime > 0 ? m_ElapsedTime / m_PlayTime : 1.0f, 0.0f, 1.0f);
        if (m_SpriteOfGauge)
            m_SpriteOfGauge->setFillAmount(m_StartFill + t * (m_EndFill - m_StartFill));
        return;
    }
    // Cleared before the pop so that a further update cannot pop the layer again.
    m_IsPlaying = false;
    // The last frame rarely falls exactly on the end, so the final fill is set outright.
    if (m_SpriteOfGauge)
        m_SpriteOfGauge->setFillAmount(m_EndFill);
    GameManager::Instance()->Pop(this);
}

void UIFavorEffect::DisposeObject() {
    m_IsPlaying = false;
    m_ElapsedTime = 0;
    if (m_Particle)
        m_Particle->stop();
    SLayer::DisposeObject();
}
