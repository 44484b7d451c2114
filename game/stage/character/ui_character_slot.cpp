/*
 * Animates the eyes, the mouth and the emotion mark on top of the base slot. UpdateUI puts both
 * animations in their rest pose and shows or hides the parts for the new record. From then on
 * update starts a blink after each random delay and moves the mouth while the script player is
 * typing.
 */
#include "game/stage/character/ui_character_slot.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/animation.h"
#include "engine/ui/sprite.h"
#include "game/stage/vn_stage_resources.h"
#include "game/story/vn_script_player.h"

namespace {

// Loading shows every frame; the end of a frame animation is its rest pose (the open eyes, the closed mouth).
void ApplyRestPose(engine::ui::Animator* animation) {
    if (!animation)
        return;
    animation->stop();
    if (engine::ui::AnimationState* state = animation->state(1))
        animation->jumpToEnd(*state);
}

}  // namespace

void UICharacterSlot::UpdateUI(const VNCharacterData& data, int depth) {
    // The base goes first: it sets m_Data and m_IsActiveMouth, which the steps below read.
    UIBaseCharacterSlot::UpdateUI(data, depth);
    ApplyRestPose(m_AnimationOfEyes);
    ApplyRestPose(m_AnimationOfMouth);
    if (m_RootOfMouth)
        m_RootOfMouth->setActive(m_IsActiveMouth);
    // Face 89 still shows the eyes, face 90 hides them.
    if (m_RootOfEyes)
        m_RootOfEyes->setActive(data.FACE <= kEYE_ANIMATION_MAX_FACE_INDEX);
    UpdateEmotion();
}

void UICharacterSlot::UpdateEmotion() {
    const int emotion = m_Data.EMOTION;
    if (m_RootOfEmotion)
        m_RootOfEmotion->setActive(emotion != 0);
    if (emotion == 0)
        return;
    engine::gfx::AtlasPtr atlas = VNStageResources::LoadAtlas(kEMOTION_ATLAS);
    for (size_t n = 0; n < m_SpritesOfEmotion.size(); ++n) {
        engine::ui::Sprite* sprite = m_SpritesOfEmotion[n];
        sprite->setAtlas(atlas);
        // Emotion 3 with two sprites asks for Emotion3_1 and Emotion3_2.
        sprite->setSpriteName("Emotion" + std::to_string(emotion) + "_" + std::to_string(n + 1));
        sprite->makePixelPerfect();
    }
}

void UICharacterSlot::update() {
    if (m_AnimationOfEyes && !m_AnimationOfEyes->isPlaying()) {
        // The delay runs down between blinks, not during one, so the pause after a blink is 0.1 to
        // 1 second.
        m_DelayForEyes -= engine::Time::deltaTime();
        if (m_DelayForEyes < 0) {
            m_DelayForEyes = engine::randomSource().rangeFloat(kBLINK_MIN_DELAY, kBLINK_MAX_DELAY);
            m_AnimationOfEyes->play();
        }
    }
    if (!m_RootOfMouth)
        return;
    VNScriptPlayer* player = VNScriptPlayer::Current();
    const bool typing = player && player->GetIsScriptDirection();
    if (!typing) {
        m_RootOfMouth->setActive(false);
        return;
    }
    // Starts the clip again each time it has ended, so the mouth keeps moving for as long as the
    // text is typed.
    if (m_AnimationOfMouth && !m_AnimationOfMouth->isPlaying()) {
        m_RootOfMouth->setActive(true);
        m_AnimationOfMouth->play();
    }
}
