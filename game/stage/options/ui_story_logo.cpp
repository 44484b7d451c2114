/*
 * Shows one logo design for the episode's type, plays its clip and lets the story start when the
 * clip ends. UpdateUI stores the callback and picks the design; the clip's end event then reaches
 * EndAnimationEvent, which runs the callback once and starts the delayed pop. A type without a
 * design goes to EndAnimationEvent directly. Initialization has to run before UpdateUI, since it
 * hides the designs and UpdateUI only turns one on.
 */
#include "game/stage/options/ui_story_logo.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/animation.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "game/frame/game_manager.h"
#include "game/services/sound_manager.h"
#include "game/tables/k_bundle.h"
#include "game/tables/text_manager.h"

int UIStoryLogo::DesignOf(DirectionData::kTYPE type) {
    switch (type) {
        case DirectionData::kTYPE::Prologue:
        case DirectionData::kTYPE::Main:
            return 0;
        case DirectionData::kTYPE::Critical:
            return 1;
        case DirectionData::kTYPE::Special:
            return 2;
        case DirectionData::kTYPE::Ending:
            return 3;
        case DirectionData::kTYPE::Hidden:
            return 4;
        case DirectionData::kTYPE::Gift:
            return 5;
        case DirectionData::kTYPE::Memory:
            return 6;
    }
    return 0;
}

// Zero-padding guarantees two characters to index: 7 gives imagefont_0 and imagefont_7, while 123
// gives the sprites for 1 and 2.
std::array<std::string, 2> UIStoryLogo::DigitSprites(int sceneNumber) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%02d", sceneNumber);
    return {std::string(kDIGIT_SPRITE_PREFIX) + digits[0], std::string(kDIGIT_SPRITE_PREFIX) + digits[1]};
}

void UIStoryLogo::Initialization() {
    SLayer::Initialization();
    for (EpisodeLogo& logo : m_ListEpisodeLogo) {
        if (logo.LOGO)
            logo.LOGO->setActive(false);
    }
    if (SoundManager::HasInstance())
        SoundManager::Instance()->PlayEffect(kBUNDLE::SFX, kSFX::EPISODE_INTO, 1.0f);
}

void UIStoryLogo::UpdateUI(const DirectionData& data, Action callback) {
    m_EndCallback = std::move(callback);
    m_IsEnded = false;
    const std::string name =
        TextManager::HasInstance() ? TextManager::Instance()->GetBundleText(data.INDEX) : std::string();
    const int type = static_cast<int>(data.TYPE);
    // The type's value is the array index, so a value outside the colour table keeps the widget's
    // current colour.
    if (m_SpriteOfNameBackground && type >= 0 && type < static_cast<int>(m_ColorOfType.size()))
        m_SpriteOfNameBackground->setColor(m_ColorOfType[type]);
    if (engine::ui::Label* label = m_LabelEpisodeName[DesignOf(data.TYPE)])
        label->setText(name);
    // Prologue shares Main's label through DesignOf but shows no number.
    const bool isMain = data.TYPE == DirectionData::kTYPE::Main;
    const auto digits = DigitSprites(data.SCENE_NUMBER.CURRENT);
    for (size_t i = 0; i < m_ArraySpriteFont.size(); ++i) {
        if (!m_ArraySpriteFont[i])
            continue;
        m_ArraySpriteFont[i]->setEnabled(isMain);
        if (isMain)
            m_ArraySpriteFont[i]->setSpriteName(digits[i]);
    }
    for (EpisodeLogo& logo : m_ListEpisodeLogo) {
        if (logo.EPISODE_TYPE != data.TYPE || !logo.LOGO)
            continue;
        logo.LOGO->setActive(true);
        if (logo.LOGO_ANIMATION)
            logo.LOGO_ANIMATION->play(logo.m_ClipName);
        return;
    }
    // Without a design for the type the story must still start.
    engine::logWarning("No episode logo for type " + std::string(engine::enumName(data.TYPE)));
    EndAnimationEvent();
}

void UIStoryLogo::EndAnimationEvent() {
    if (m_IsEnded)
        return;
    m_IsEnded = true;
    // The callback is moved out and the member cleared before the call, so nothing the callback
    // triggers can run it a second time.
    Action callback = std::move(m_EndCallback);
    m_EndCallback = nullptr;
    if (callback)
        callback();
    // The callback may have switched the logo off, so the routine starts only while the object is
    // still active.
    if (CacheGameObject().activeInHierarchy())
        startRoutine(PopLater());
}

engine::Routine UIStoryLogo::PopLater() {
    co_await engine::Wait(kPOP_DELAY);
    if (GameManager::HasInstance())
        GameManager::Instance()->Pop(this);
}

// A logo disposed before its clip ends drops the callback without running it.
void UIStoryLogo::DisposeObject() {
    m_EndCallback = nullptr;
    SLayer::DisposeObject();
}
