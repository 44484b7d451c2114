#pragma once
// The episode logo: a short title animation with the episode's name (and, for main episodes, its number)
// before the story starts. The story starts when the animation ends; the logo leaves 0.1 s later.
#include <array>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/gfx/color.h"
#include "game/frame/s_layer.h"
#include "game/story/vn_story_logo.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Animator;
class Label;
class Sprite;
class Widget;
}  // namespace engine::ui

struct EpisodeLogo {
    DirectionData::kTYPE EPISODE_TYPE = DirectionData::kTYPE::Prologue;
    engine::GameObject* LOGO = nullptr;
    engine::ui::Animator* LOGO_ANIMATION = nullptr;
    std::string m_ClipName;  // the clip LOGO_ANIMATION plays; its end event calls EndAnimationEvent
};

class UIStoryLogo : public SLayer, public VNStoryLogo {
    ENGINE_COMPONENT(UIStoryLogo, SLayer)
public:
    static constexpr const char* kTEMPLATE = "UI/Story/UIStoryLogo";
    static constexpr const char* kDIGIT_SPRITE_PREFIX = "imagefont_";
    static constexpr const char* kEND_EVENT = "EndAnimationEvent";
    static constexpr float kPOP_DELAY = 0.1f;
    // Label designs: prologue and main, critical, special, ending, hidden, gift, memory.
    static constexpr int kDESIGN_COUNT = 7;

    std::vector<EpisodeLogo> m_ListEpisodeLogo;
    std::array<engine::ui::Sprite*, 2> m_ArraySpriteFont{};
    engine::ui::Widget* m_SpriteOfNameBackground = nullptr;
    std::array<engine::ui::Label*, kDESIGN_COUNT> m_LabelEpisodeName{};
    // Name background colour per episode type, by the type's value.
    std::array<engine::gfx::Color, 8> m_ColorOfType{};

    void Initialization() override;
    void UpdateUI(const DirectionData& data, Action callback) override;
    void EndAnimationEvent();
    void DisposeObject() override;

    // The label design of an episode type.
    static int DesignOf(DirectionData::kTYPE type);
    // The digit sprite names of a scene number (at least two digits, only the first two are used).
    static std::array<std::string, 2> DigitSprites(int sceneNumber);

private:
    engine::Routine PopLater();
    Action m_EndCallback;
    bool m_IsEnded = false;
};
