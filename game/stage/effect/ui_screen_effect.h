#pragma once
// The screen-effect layer: a full-screen overlay picture that fades, flickers or bounces, a flash animation,
// a shake of the stage camera, or a custom effect object, for one row. The script player does not wait for
// it; the layer only raises its direction flag while the effect runs, so that a tap finishes it.
#include <memory>
#include <string>

#include "engine/gfx/texture.h"
#include "game/stage/ui_base_layers.h"

namespace engine::ui {
class Animator;
struct AnimationClip;
class TextureWidget;
class UiCamera;
}  // namespace engine::ui
class UICustomScreenEff;

class UIScreenEffect : public UIBaseScreenEffect {
    ENGINE_COMPONENT(UIScreenEffect, UIBaseScreenEffect)
public:
    using kEFFECT = VNScreenData::kEFFECT;

    static constexpr float kLIMITED = -1.0f;
    static constexpr float kLIMITED_TIME = -1000000000.0f;
    static constexpr const char* kCAMERA_TAG = "MainCamera";
    static constexpr const char* kBUNDLE_NAME = "ScreenEffect";
    static constexpr const char* kBUNDLE_PATH = "Textures/ScreenEffect/{0}";
    static constexpr float kDURATION = 1.0f;
    static constexpr float kBOUNCE_SCALE = 1.5f;
    static constexpr float kFLICKER_DELAY = 0.05f;
    // Largest camera offset of a shake, in virtual pixels.
    static constexpr float kSHAKE_RANGE = 5.0f;

    // Set up by the template.
    std::shared_ptr<const engine::ui::AnimationClip> kFLASH_OUT_CLIP;
    engine::ui::Animator* m_Animation = nullptr;
    bool m_IsUseAnimation = false;
    engine::ui::TextureWidget* m_Texture = nullptr;

    void UpdateUI(const VNScreenData& data) override;
    void FinishDirection() override;
    void Hide() override;
    void DisposeObject() override;
    void Initialization() override;
    virtual engine::gfx::TexturePtr GetResource(const std::string& path);
    // A new custom effect object under this layer from "Textures/ScreenEffect/<name>", or nullptr.
    virtual UICustomScreenEff* LoadCustomResource(const std::string& path);

    const VNScreenData& Data() const { return m_Data; }
    engine::ui::UiCamera* Camera();

protected:
    void SetTexture(const std::string& name);
    void ClearTexture();
    void EndEffect();
    float Duration() const;
    void SetCameraPosition(engine::Vec3 p);

    engine::Routine UpdateFade(float from, float to);
    engine::Routine UpdateFadeInOut(bool inFirst);
    engine::Routine UpdateFlicker();
    engine::Routine UpdateFlashOut();
    engine::Routine UpdateBounce();
    engine::Routine UpdateShaking();
    engine::Routine UpdateCustom();

    engine::ui::UiCamera* m_Camera = nullptr;
    VNScreenData m_Data;
    // The effect of the running routine (m_Data may be replaced by a later row while it runs).
    kEFFECT m_RunningEffect = kEFFECT::None;
};
