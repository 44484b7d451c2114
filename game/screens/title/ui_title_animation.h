#pragma once
// The title's video background: the clips play one after another in a shuffled order, each fading in when
// it starts and out before it ends; a single clip simply loops. The player's pictures go onto a full-screen
// texture; where pictures are not decoded (headless runs) each clip shows its first picture instead.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/gfx/texture.h"
#include "game/frame/s_object.h"

namespace engine {
class VideoClip;
class VideoDecoder;
class VideoPlayer;
}  // namespace engine
namespace engine::ui {
class TextureWidget;
}

class UITitleAnimation : public SObject {
    ENGINE_COMPONENT(UITitleAnimation, SObject)
public:
    static constexpr float kMIN_ALPHA = 0.01f;

    engine::VideoPlayer* m_VideoPlayer = nullptr;
    engine::ui::TextureWidget* m_VideoTexture = nullptr;
    std::vector<std::shared_ptr<engine::VideoClip>> m_ListOfClip;
    float m_FadeTime = 1.0f;

    UITitleAnimation();
    ~UITitleAnimation() override;

    void Initialization();
    void NextClip();
    void Play();

    int CurrentIndex() const { return m_CurrentIndex; }
    // The clips in the order they play until the next shuffle.
    const std::vector<std::shared_ptr<engine::VideoClip>>& Order() const { return m_Order; }
    float Alpha() const;

    void DisposeObject() override;

protected:
    void lateUpdate() override;

private:
    void Shuffle();
    void SetClip(const std::shared_ptr<engine::VideoClip>& clip);
    void ShowPicture(int width, int height, const std::vector<std::uint8_t>& pixels);
    void SetAlpha(float alpha);
    engine::Routine UpdateFade();

    std::vector<std::shared_ptr<engine::VideoClip>> m_Order;
    int m_CurrentIndex = 0;
    engine::RoutineHandle m_FadeIn;
    std::uint64_t m_ShownFrame = 0;
    std::unique_ptr<engine::VideoDecoder> m_Poster;
    std::map<const engine::VideoClip*, engine::gfx::TexturePtr> m_Posters;
};
