#pragma once
// An illustration of the diary full screen, with a button that replays the episode it belongs to and one
// that hides the buttons so that only the picture is seen. The back key shows the buttons again, or leaves.
#include "engine/gfx/texture.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class TextureWidget;
}

class UIDiaryIllust : public SLayer {
    ENGINE_COMPONENT(UIDiaryIllust, SLayer)
public:
    engine::ui::TextureWidget* m_Texture = nullptr;
    engine::GameObject* m_RootOfGUI = nullptr;
    engine::GameObject* m_RootOfReplay = nullptr;
    int m_CharacterIndex = 0;
    int m_ReplayDirectionIndex = 0;

    // The character's ending picture; the second argument is not used.
    void UpdateUI(int characterIndex, int illustIndex);
    // The picture of date `specialNumber` of the character, replaying `replayDirectionIndex`.
    void UpdateSpeicalUI(int characterIndex, int specialNumber, int replayDirectionIndex);
    void OnTouchReplay();
    void OnTouchView();
    void OnEscapeEvent() override;
    void DisposeObject() override;

    bool HasPicture() const { return static_cast<bool>(m_Picture); }

private:
    void ShowPicture(int characterIndex, int n);
    engine::gfx::TexturePtr m_Picture;
    bool m_IsLeaving = false;
};
