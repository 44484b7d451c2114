#pragma once
// The background layer: one full-screen picture by name that stays from row to row until a row names
// another, an optional particle effect per picture, and the background effects (fades, flicker, camera
// tilt, zooms, rotations, look-around pans) of the row's VNBackgroundData.
#include <string>
#include <vector>

#include "engine/gfx/texture.h"
#include "game/stage/ui_base_vn_layer.h"
#include "game/story/vn_story_data.h"

namespace engine::ui {
class TextureWidget;
class UiCamera;
}  // namespace engine::ui
class VNParticleObject;

// A picture name and the particle template attached to that picture.
struct VNBackgroundParticleData {
    std::string IMAGE_NAME;
    std::string TEMPLATE;  // template path of the particle object
};

class UIBaseBackground : public UIBaseVNLayer {
    ENGINE_COMPONENT(UIBaseBackground, UIBaseVNLayer)
public:
    using kEFFECT = VNBackgroundData::kEFFECT;

    static constexpr const char* kCAMERA_TAG = "MainCamera";
    static constexpr const char* kBUNDLE_NAME = "BG";
    static constexpr const char* kBUNDLE_PATH = "Textures/BG/{0}";
    static constexpr float kDURATION = 1.0f;
    static constexpr float kZOOM_DELAY = 1.0f;
    static constexpr float kEXTREME_ZOOM_IN = 5.0f;
    static constexpr float kFLICKER_DELAY = 0.05f;
    static constexpr float kLIMITED_ROTATE_TIME = 1.0f;
    static constexpr float kLOOK_CENTER_MOVE_SPEED = 0.45f;
    static constexpr float kLOOK_WAIT_TIME = 0.3f;
    static constexpr float kLOOK_LEFT_RIGHT_MOVE_SPEED = 0.7f;
    static constexpr int kIMAGE_MIN_WIDTH = 720;
    static constexpr int kIMAGE_MIN_HEIGHT = 1560;
    static constexpr int kINFERENCE_IMAGE_HEIGHT = 1560;
    static constexpr float kLIMITED = -1.0f;
    static constexpr float kLIMITED_TIME = -1000000000.0f;
    static constexpr float kVERTICAL_FLIP_STEP = 0.03f;

    // Shows the row's picture with its effect; endCallback runs once when the effect has ended (at once when
    // there is nothing to play).
    virtual void UpdateUI(const VNBackgroundData& data, Action endCallback);
    void FinishDirection() override;
    void Hide() override;
    void DisposeObject() override;
    void Initialization() override;
    virtual engine::gfx::TexturePtr GetResource(const std::string& path);

    // Set up by the template.
    engine::ui::TextureWidget* m_Texture = nullptr;
    std::vector<VNBackgroundParticleData> m_Particles;
    std::vector<std::string> m_ListOfStretchTexture;
    std::vector<std::string> m_ListOfInferenceTexture;

    engine::ui::UiCamera* Camera() const { return m_Camera; }
    engine::ui::TextureWidget* DummyTexture() const { return m_DummyTexture; }
    VNParticleObject* EnableParticle() const { return m_EnableParticle; }
    const VNBackgroundData& Data() const { return m_Data; }

protected:
    void LoadTexture(Action callback = nullptr);
    void ResetLayout();
    void ApplyResetState();
    void UpdateParticle();
    void DisposeParticle();
    void DestroyDummy();
    void EndEffect();
    float Duration() const;
    float Width() const;
    float ScreenHeight() const;
    engine::Transform& Picture();
    void SetScale(float s);
    void SetCameraPosition(engine::Vec3 p);
    void SetCameraSize(float size);

    engine::Routine UpdateFadeOut();
    engine::Routine UpdateFadeIn();
    engine::Routine UpdateFadeInOut();
    engine::Routine UpdateFadeOutIn();
    engine::Routine UpdateFlicker();
    engine::Routine UpdateTilt();
    engine::Routine UpdateZoom(float from, float to);
    engine::Routine UpdateZoomIn3Step();
    engine::Routine UpdateZoomOut3Step();
    engine::Routine UpdateHorizontalRotate();
    engine::Routine UpdateVerticalRotate();
    engine::Routine UpdateReset();
    engine::Routine UpdateLook(engine::Vec3 to);
    engine::Routine UpdateLookAround();
    engine::Routine EndlessTurn(bool vertical);

    VNParticleObject* m_EnableParticle = nullptr;
    VNBackgroundData m_Data;
    engine::ui::TextureWidget* m_DummyTexture = nullptr;
    engine::ui::UiCamera* m_Camera = nullptr;
};

// The game's background layer.
class UIBackground : public UIBaseBackground {
    ENGINE_COMPONENT(UIBackground, UIBaseBackground)
};
