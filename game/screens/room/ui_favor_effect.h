#pragma once
// The favor gain over everything: the character's face, a gauge that fills from the favor before to the
// favor after, and floating hearts; it closes itself when the particles are over.
#include "game/frame/s_layer.h"

namespace engine::ui {
class Label;
class ParticleEmitter;
class Sprite;
}  // namespace engine::ui

class UIFavorEffect : public SLayer {
    ENGINE_COMPONENT(UIFavorEffect, SLayer)
public:
    static constexpr float kSMALL_PARTICLE_COUNT = 3;
    static constexpr float kMIDDLE_PARTICLE_COUNT = 8;
    static constexpr float kBIG_PARTICLE_COUNT = 15;
    static constexpr float kFILL_MIN_VALUE = 0.05f;
    static constexpr int kTEXT_GAIN = 20208;

    engine::ui::Sprite* m_SpriteOfGauge = nullptr;
    engine::ui::Sprite* m_SpriteOfFace = nullptr;
    engine::ui::ParticleEmitter* m_Particle = nullptr;
    engine::ui::Label* m_LabelOfGain = nullptr;
    float m_StartFill = kFILL_MIN_VALUE;
    float m_EndFill = kFILL_MIN_VALUE;
    float m_PlayTime = 1.5f;
    float m_ElapsedTime = 0;

    // `add` favor for `characterIndex`, whose record already holds it (a gift's answer was merged).
    void UpdateUI(int characterIndex, int addFavorValue);
    // The same for a gain the record does not hold yet (a choice's reward, granted with the clear).
    void UpdateUIBeforeGrant(int characterIndex, int addFavorValue);
    void OnEscapeEvent() override {}
    void DisposeObject() override;

protected:
    void update() override;

private:
    void Play(int characterIndex, int favorBefore, int add);
    bool m_IsPlaying = false;
};
