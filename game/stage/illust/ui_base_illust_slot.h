#pragma once
// One illustration on stage: its own drawing panel (depth orders the slots; the soft clip draws the
// television effects), a picture widget, a video group, and the effect routine of its current record.
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/gfx/texture.h"
#include "game/frame/s_object.h"
#include "game/story/vn_story_data.h"

namespace engine {
class VideoClip;
class VideoPlayer;
}  // namespace engine
namespace engine::ui {
class Panel;
class TextureWidget;
class UiCamera;
}  // namespace engine::ui

class UIBaseIllustSlot : public SObject {
    ENGINE_COMPONENT(UIBaseIllustSlot, SObject)
public:
    using kEFFECT = VNIllustData::kEFFECT;

    static constexpr const char* kCAMERA_TAG = "MainCamera";
    static constexpr const char* kBUNDLE_NAME = "Illust";
    static constexpr const char* kBUNDLE_PATH = "Textures/Illust/{0}";
    static constexpr float kDURATION = 1.0f;
    static constexpr float kZOOM_DELAY = 1.0f;
    static constexpr float kEXTREME_ZOOM_IN = 5.0f;
    // How long a video slot counts as running after it was given its clip.
    static constexpr float kVIDEO_SETTLE = 0.3f;

    // Set up by the template.
    engine::ui::Panel* m_Panel = nullptr;
    engine::ui::TextureWidget* m_Texture = nullptr;
    engine::GameObject* m_RootOfVideo = nullptr;
    engine::VideoPlayer* m_VideoPlayer = nullptr;
    engine::ui::TextureWidget* m_VideoTexture = nullptr;  // shows the player's pictures
    bool m_IsUseVideo = false;

    int DataIndex = 0;

    virtual void UpdateUI(const VNIllustData& data);
    virtual void FinishDirection();
    bool IsProgress() const { return m_IsProgress; }
    const VNIllustData& Data() const { return m_Data; }
    bool HasData() const { return m_HasData; }
    virtual engine::gfx::TexturePtr GetResource(const std::string& path);
    virtual std::shared_ptr<engine::VideoClip> GetVideoResource(const std::string& path);
    void DisposeObject() override;

protected:
    void lateUpdate() override;
    void LoadTexture();
    void EndEffect();
    float Duration() const;
    engine::ui::UiCamera* Camera();
    engine::Transform& Picture();
    float ScreenWidth() const;
    float ScreenHeight() const;
    void SetScale(float s);
    void SetClip(float width, float height);

    engine::Routine UpdateFade(float from, float to);
    engine::Routine UpdateFadeColor(bool blackFirst);
    engine::Routine UpdateTilt();
    engine::Routine UpdateZoom(float from, float to);
    engine::Routine UpdateZoomIn3Step();
    engine::Routine UpdateZoomOut3Step();
    engine::Routine UpdateTurnOn();
    engine::Routine UpdateTurnOff();
    engine::Routine UpdateRotateBottomToRight();
    engine::Routine UpdateAppear(float direction);
    engine::Routine UpdateVideo();

    VNIllustData m_Data;
    bool m_HasData = false;
    engine::ui::UiCamera* m_Camera = nullptr;
    bool m_IsProgress = false;
    engine::RoutineHandle m_Routine;
    std::uint64_t m_ShownVideoFrame = 0;
};

// The game's slot: the picture is a touch area that advances the story like the stage.
class UIIllustSlot : public UIBaseIllustSlot {
    ENGINE_COMPONENT(UIIllustSlot, UIBaseIllustSlot)
public:
    engine::GameObject* m_BoxCollider = nullptr;  // carries the touch area

    void UpdateUI(const VNIllustData& data) override;
    void OnTouch();
};
