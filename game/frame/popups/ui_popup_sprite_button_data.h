#pragma once
// One button style of the generic popup: 0 = cancel style, 1 = confirm style.
#include <string>

#include "engine/gfx/color.h"

struct UIPopUpSpriteButtonData {
    bool m_IsSpriteMode = true;
    std::string m_ButtonSpriteName;
    int m_SpriteIndex = 0;
    std::string m_Explain;
    float m_PosX = 0;
    engine::gfx::Color m_FontColor = engine::gfx::Color::white();
    engine::gfx::Color m_FontEffectColor = engine::gfx::Color::black();
};
