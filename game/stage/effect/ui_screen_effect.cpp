/*
 * Shows a screen picture and runs one effect on the picture, on the camera or as a separate effect
 * object. UpdateUI copies the row to m_Data, sets the picture and starts the effect's routine,
 * which closes with EndEffect to turn the direction flag off. FinishDirection is the short cut: it
 * stops the routine and sets the end state itself, so the end values in the routines and in its
 * switch have to agree. The effects share m_Texture, so SetTexture resets its colour, alpha and
 * position before showing a named picture.
 */
#include "game/stage/effect/ui_screen_effect.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/res/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/ui_camera.h"
#include "game/stage/effect/ui_custom_screen_eff.h"
#include "game/stage/stage_timing.h"
#include "game/stage/vn_stage_resources.h"
#include "game/story/vn_tools.h"

using StageTiming::Lerp;
using StageTiming::Progress;

void UIScreenEffect::Initialization() {
    UIBaseScreenEffect::Initialization();
}

engine::ui::UiCamera* UIScreenEffect::Camera() {
    // Looked up by tag on first use and kept. A failed search is not remembered, so the next call
    // searches again.
    if (!m_Camera) {
        if (engine::GameObject* camera = engine::GameObject::findWithTag(kCAMERA_TAG))
            m_Camera = camera->getComponent<engine::ui::UiCamera>();
    }
    return m_Camera;
}

engine::gfx::TexturePtr UIScreenEffect::GetResource(const std::string& path) {
    return VNStageResources::LoadTexture(kBUNDLE_NAME, path);
}

UICustomScreenEff* UIScreenEffect::LoadCustomResource(const std::string& path) {
    engine::GameObject* object = engine::Resources::instantiate(path, &CacheGameObject());
    UICustomScreenEff* effect = object ? object->getComponent<UICustomScreenEff>() : nullptr;
    if (!effect) {
        // An object without the component would have nothing to end it, so it is destroyed here.
        if (object)
            engine::DestroyImmediate(object);
        engine::logError("Faield load CustomResource. " + path);
        return nullptr;
    }
    return effect;
}

float UIScreenEffect::Duration() const {
    return StageTiming::DurationOr(m_Data.DURATION, kDURATION);
}

void UIScreenEffect::SetCameraPosition(engine::Vec3 p) {
    if (engine::ui::UiCamera* camera = Camera())
        camera->transform().setLocalPosition(p);
}

void UIScreenEffect::ClearTexture() {
    if (!m_Texture)
        return;
    m_Texture->setTexture(nullptr);
    m_Texture->setEnabled(false);
}

void UIScreenEffect::SetTexture(const std::string& name) {
    if (!m_Texture)
        return;
    if (name.empty()) {
        ClearTexture();
        return;
    }
    // Undoes what an earlier effect left behind, such as the alpha of 0 after a fade out.
    m_Texture->setColor(engine::gfx::Color::white());
    m_Texture->setAlpha(1.0f);
    m_Texture->transform().setLocalPosition({});
    const engine::gfx::TexturePtr& shown = m_Texture->texture();
    if (!shown || shown->name() != name) {
        engine::gfx::TexturePtr texture = GetResource(engine::format(kBUNDLE_PATH, name));
        m_Texture->setTexture(texture);
        m_Texture->setEnabled(static_cast<bool>(texture));
    }
    // Also covers a picture that was kept but disabled, as FinishDirection leaves it after a
    // flicker.
    if (m_Texture->texture()) {
        m_Texture->setEnabled(true);
        m_Texture->makePixelPerfect();
    }
}

void UIScreenEffect::UpdateUI(const VNScreenData& data) {
    m_Data = data;
    // An effect without a picture still runs, and a picture without an effect is simply shown;
    // with neither, the layer hides.
    if (m_Data.IMAGE_NAME.empty() && m_Data.EFFECT == kEFFECT::None) {
        Hide();
        return;
    }
    EnableDirection(true);
    Show();
    // For Custom the name belongs to the effect object that UpdateCustom loads, so the picture is
    // cleared instead.
    SetTexture(m_Data.EFFECT == kEFFECT::Custom ? std::string() : m_Data.IMAGE_NAME);
    // FinishDirection picks the end state by this copy.
    m_RunningEffect = m_Data.EFFECT;
    switch (m_Data.EFFECT) {
        case kEFFECT::FadeOut:
            StartRoutine(UpdateFade(1, 0));
            break;
        case kEFFECT::FadeIn:
            StartRoutine(UpdateFade(0, 1));
            break;
        case kEFFECT::FadeInOut:
            StartRoutine(UpdateFadeInOut(true));
            break;
        case kEFFECT::FadeOutIn:
            StartRoutine(UpdateFadeInOut(false));
            break;
        case kEFFECT::Flicker:
            StartRoutine(UpdateFlicker());
            break;
        case kEFFECT::FlashOut:
            StartRoutine(UpdateFlashOut());
            break;
        case kEFFECT::Bounce:
            StartRoutine(UpdateBounce());
            break;
        case kEFFECT::Shaking:
            StartRoutine(UpdateShaking());
            break;
        case kEFFECT::Custom:
            StartRoutine(UpdateCustom());
            break;
        default:
            // No routine will run, so nothing else would turn the flag off.
            EnableDirection(false);
            break;
    }
}

void UIScreenEffect::EndEffect() {
    m_Routine.reset();
    EnableDirection(false);
}

// FadeOut passes 1 and 0, FadeIn passes 0 and 1; the last step sets the exact end value.
engine::Routine UIScreenEffect::UpdateFade(float from, float to) {
    co_await Progress(Duration(), [this, from, to](float p) {
        if (m_Texture)
            m_Texture->setAlpha(Lerp(from, to, p));
    });
    if (m_Texture)
        m_Texture->setAlpha(to);
    EndEffect();
}

engine::Routine UIScreenEffect::UpdateFadeInOut(bool inFirst) {
    // With a duration of 2 seconds and inFirst set, alpha goes from 0 to 1 in the first second and
    // back to 0 in the next.
    const float half = Duration() / 2;
    const float a = inFirst ? 0.0f : 1.0f;
    const float b = 1.0f - a;
    co_await Progress(half, [this, a, b](float p) {
        if (m_Texture)
            m_Texture->setAlpha(Lerp(a, b, p));
    });
    co_await Progress(half, [this, a, b](float p) {
        if (m_Texture)
            m_Texture->setAlpha(Lerp(b, a, p));
    });
    EndEffect();
}

engine::Routine UIScreenEffect::UpdateFlicker() {
    // Lives in the coroutine's frame, so the lambda can hold a reference to it across the waits.
    float flicker = 0;
    const float d = Duration();
    const float start = m_Data.DURATION == kLIMITED ? kLIMITED_TIME : 0.0f;
    co_await Progress(
        d,
        [this, &flicker](float) {
            flicker += engine::Time::deltaTime();
            // The timer goes back to 0 and does not keep the remainder, so the picture switches at
            // most once per call and each phase lasts at least kFLICKER_DELAY.
            if (flicker >= kFLICKER_DELAY) {
                flicker = 0;
                if (m_Texture)
                    m_Texture->setEnabled(!m_Texture->enabled());
            }
        },
        start);
    // The toggling can stop in either phase, so the picture is taken away in both cases.
    ClearTexture();
    EndEffect();
}

engine::Routine UIScreenEffect::UpdateFlashOut() {
    // Without the animation or its clip the effect ends at once, so nobody is left waiting for it.
    if (!m_Animation || !m_IsUseAnimation || !kFLASH_OUT_CLIP) {
        EndEffect();
        co_return;
    }
    const std::string& name = kFLASH_OUT_CLIP->m_Name;
    // The clip is added under its own name the first time and found again on later rows.
    if (!m_Animation->hasClip(name))
        m_Animation->addClip(kFLASH_OUT_CLIP, name);
    m_Animation->play(name);
    co_await engine::NextFrame{};
    while (m_Animation->isPlaying())
        co_await engine::NextFrame{};
    EndEffect();
}

engine::Routine UIScreenEffect::UpdateBounce() {
    // A VALUE of 0 selects kBOUNCE_SCALE. With a VALUE of 1.2 the picture grows from 1 to 1.2 in
    // the first half and shrinks back in the second.
    const float s = m_Data.VALUE == 0 ? kBOUNCE_SCALE : m_Data.VALUE;
    const float half = Duration() / 2;
    // A named local, because both lambdas below hold it by reference while they are awaited.
    auto scale = [this](float v) {
        if (m_Texture)
            m_Texture->transform().setLocalScale({v, v, 1});
    };
    co_await Progress(half, [&scale, s](float p) { scale(Lerp(1.0f, s, p)); });
    co_await Progress(half, [&scale, s](float p) { scale(Lerp(s, 1.0f, p)); });
    scale(1.0f);
    EndEffect();
}

engine::Routine UIScreenEffect::UpdateShaking() {
    const float start = m_Data.DURATION == kLIMITED ? kLIMITED_TIME : 0.0f;
    co_await Progress(
        Duration(),
        [this](float) {
            engine::Random& random = engine::randomSource();
            // Each call sets a new random offset from the origin and does not add to the last one,
            // so the camera cannot drift away.
            SetCameraPosition({random.rangeFloat(-kSHAKE_RANGE, kSHAKE_RANGE),
                               random.rangeFloat(-kSHAKE_RANGE, kSHAKE_RANGE), 0});
        },
        start);
    SetCameraPosition({});
    EndEffect();
}

engine::Routine UIScreenEffect::UpdateCustom() {
    // The effect destroys its own object when its time is up, so it is held weakly and checked on
    // each pass before use.
    engine::Weak<UICustomScreenEff> effect(
        LoadCustomResource(engine::format(kBUNDLE_PATH, m_Data.IMAGE_NAME)));
    if (!effect.get()) {
        EndEffect();
        co_return;
    }
    // Called in the same step as the loading, before the effect's first update could find its time
    // at 0.
    effect.get()->Play(m_Data.DURATION, m_Data.VALUE);
    while (effect.get() && effect.get()->IsPlaying())
        co_await engine::NextFrame{};
    EndEffect();
}

void UIScreenEffect::FinishDirection() {
    if (!m_IsEnableDirection)
        return;
    // Stopped first, or the routine could change the end state on its next step.
    StopRoutine();
    switch (m_RunningEffect) {
        case kEFFECT::FadeOut:
        case kEFFECT::FadeInOut:
            // Both effects end at alpha 0: FadeOut goes there directly, FadeInOut returns there in
            // its second half.
            if (m_Texture)
                m_Texture->setAlpha(0);
            break;
        case kEFFECT::FadeIn:
            if (m_Texture)
                m_Texture->setAlpha(1);
            break;
        case kEFFECT::FadeOutIn:
            if (m_Texture)
                m_Texture->setColor(engine::gfx::Color::white());
            break;
        case kEFFECT::Flicker:
            if (m_Texture)
                m_Texture->setEnabled(false);
            break;
        case kEFFECT::FlashOut:
            if (m_Animation) {
                if (engine::ui::AnimationState* state = m_Animation->state(1))
                    m_Animation->jumpToEnd(*state);
            }
            break;
        case kEFFECT::Bounce:
            if (m_Texture)
                m_Texture->transform().setLocalScale({1, 1, 1});
            break;
        case kEFFECT::Shaking:
            SetCameraPosition({});
            break;
        default:
            break;
    }
    EnableDirection(false);
    m_Data = VNScreenData{};
}

void UIScreenEffect::Hide() {
    UIBaseScreenEffect::Hide();
    ClearTexture();
}

void UIScreenEffect::DisposeObject() {
    // The routines use the camera and the picture, so they stop before both are let go. The camera
    // is searched for again on its next use.
    StopRoutine();
    m_Camera = nullptr;
    m_Data = VNScreenData{};
    ClearTexture();
}
