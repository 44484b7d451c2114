/*
 * Shows a named background picture and plays the row's effect on it. UpdateUI stores the row in
 * m_Data, raises the direction flag and starts the routine chosen by EFFECT; the routine animates
 * the picture, the layer or the camera and closes with EndEffect, which lowers the flag and runs
 * the stored callback. FinishDirection is the short cut: it stops the routine, sets a closing
 * state of its own and runs the callback. A change to how an effect ends therefore concerns both
 * places.
 */
#include "game/stage/background/ui_base_background.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/ui_camera.h"
#include "game/frame/game_manager.h"
#include "game/stage/background/vn_particle_manager.h"
#include "game/stage/stage_timing.h"
#include "game/stage/vn_stage_resources.h"

using StageTiming::Lerp;
using StageTiming::Progress;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void UIBaseBackground::Initialization() {
    UIBaseVNLayer::Initialization();
    if (engine::GameObject* camera = engine::GameObject::findWithTag(kCAMERA_TAG))
        m_Camera = camera->getComponent<engine::ui::UiCamera>();
}

engine::gfx::TexturePtr UIBaseBackground::GetResource(const std::string& path) {
    return VNStageResources::LoadTexture(kBUNDLE_NAME, path);
}

void UIBaseBackground::UpdateUI(const VNBackgroundData& data, Action endCallback) {
    UpdateEndCallback(std::move(endCallback));
    m_Data = data;
    if (m_Data.IMAGE_NAME.empty()) {
        // The picture stays; a stopped effect stays where it stood.
        // A stopped effect no longer runs, so the flag goes down with it (else the next tap would only
        // "finish" an effect that is gone).
        if (CacheGameObject().activeInHierarchy()) {
            StopRoutine();
            stopAllRoutines();
            if (m_IsEnableDirection)
                EnableDirection(false);
        }
        ExecuteEndCallback();
        return;
    }
    // Raised before the switch because the plain-picture case lowers it again inside LoadTexture;
    // raised afterwards, it would stay up with nothing playing.
    EnableDirection(true);
    // A fade-in cut short by this row can leave its copy of the old picture behind, and the next
    // fade-in would overwrite the only pointer to it.
    DestroyDummy();
    Show();
    switch (m_Data.EFFECT) {
        // The one effect that never loads the row's picture: it fades whatever is already on
        // screen.
        case kEFFECT::FadeOut:
            StartRoutine(UpdateFadeOut());
            break;
        case kEFFECT::FadeIn:
            StartRoutine(UpdateFadeIn());
            break;
        case kEFFECT::FadeInOut:
            StartRoutine(UpdateFadeInOut());
            break;
        case kEFFECT::FadeOutIn:
            StartRoutine(UpdateFadeOutIn());
            break;
        case kEFFECT::Flicker:
            StartRoutine(UpdateFlicker());
            break;
        case kEFFECT::Tilt:
            StartRoutine(UpdateTilt());
            break;
        case kEFFECT::ZoomIn: {
            const float s = m_Data.VALUE == 0 ? 2.0f : m_Data.VALUE;
            LoadTexture();
            StartRoutine(UpdateZoom(1.0f, s));
            break;
        }
        case kEFFECT::ZoomOut: {
            const float s = m_Data.VALUE == 0 ? 2.0f : m_Data.VALUE;
            LoadTexture();
            StartRoutine(UpdateZoom(s, 1.0f));
            break;
        }
        case kEFFECT::ZoomIn3Step:
            StartRoutine(UpdateZoomIn3Step());
            break;
        case kEFFECT::ZoomOut3Step:
            StartRoutine(UpdateZoomOut3Step());
            break;
        case kEFFECT::ExtremeZoomIn: {
            const float s = m_Data.VALUE == 0 ? kEXTREME_ZOOM_IN : m_Data.VALUE;
            LoadTexture();
            StartRoutine(UpdateZoom(1.0f, s));
            break;
        }
        case kEFFECT::HorizontalRotate:
            StartRoutine(UpdateHorizontalRotate());
            break;
        case kEFFECT::VerticalRotate:
            StartRoutine(UpdateVerticalRotate());
            break;
        case kEFFECT::Reset:
            StartRoutine(UpdateReset());
            break;
        case kEFFECT::LookLeft:
            // Loaded before Width() is read, because the layout of the new picture changes the
            // width. A picture 1440 wide then travels 360 along x.
            LoadTexture();
            StartRoutine(UpdateLook({Width() / 4.0f, 0, 0}));
            break;
        case kEFFECT::LookRight:
            LoadTexture();
            StartRoutine(UpdateLook({-Width() / 4.0f, 0, 0}));
            break;
        case kEFFECT::LookAround:
            StartRoutine(UpdateLookAround());
            break;
        default: {
            // A plain picture: the stored callback is handed to the loader.
            Action callback = std::move(m_EndCallback);
            m_EndCallback = nullptr;
            // LoadTexture lowers the direction flag only when it is given a callback, so an empty
            // one is passed when nobody waits.
            LoadTexture(callback ? std::move(callback) : Action([] {}));
            break;
        }
    }
}

// Fetches the picture named by m_Data unless it is already shown, but redoes the layout either
// way, so a repeated picture still loses the scale, offset and rotation of its last effect. Effect
// routines pass no callback, which leaves the flag and the ending to EndEffect.
void UIBaseBackground::LoadTexture(Action callback) {
    if (m_Texture) {
        const engine::gfx::TexturePtr& shown = m_Texture->texture();
        if (!shown || shown->name() != m_Data.IMAGE_NAME) {
            engine::gfx::TexturePtr texture = GetResource(engine::format(kBUNDLE_PATH, m_Data.IMAGE_NAME));
            if (!texture) {
                // A failed fetch blanks the widget instead of keeping the old picture. The layout
                // is then skipped, UpdateParticle takes down the old effect, and the callback
                // still runs, so the story goes on.
                m_Texture->setTexture(nullptr);
                m_Texture->setEnabled(false);
            } else {
                m_Texture->setEnabled(true);
                m_Texture->setTexture(std::move(texture));
            }
        }
        if (m_Texture->texture())
            ResetLayout();
    }
    UpdateParticle();
    if (callback) {
        // Lowered before the callback, which may start the next row; done afterwards, this would
        // clear the flag of the new row's effect.
        EnableDirection(false);
        callback();
    }
}

// Needs m_Texture with a texture set; LoadTexture checks both. It also wipes what earlier effects
// left on the picture, so an effect that wants the old state must copy it before loading.
void UIBaseBackground::ResetLayout() {
    m_Texture->setEnabled(true);
    m_Texture->setAspectRatio(engine::ui::AspectRatio::Free);
    const auto native = m_Texture->nativeSize();
    int width = static_cast<int>(native.x);
    int height = static_cast<int>(native.y);
    const std::string& name = m_Texture->texture()->name();
    // Each side is raised to its minimum on its own, so the proportions may change: 640x1136
    // becomes 720x1560, while 1080x1136 becomes 1080x1560.
    if (Contains(m_ListOfStretchTexture, name)) {
        width = std::max(width, kIMAGE_MIN_WIDTH);
        height = std::max(height, kIMAGE_MIN_HEIGHT);
    }
    m_Texture->setSize(width, height);
    if (Contains(m_ListOfInferenceTexture, name)) {
        m_Texture->setAspectRatio(engine::ui::AspectRatio::BasedOnHeight);
        m_Texture->setSize(m_Texture->width(), kINFERENCE_IMAGE_HEIGHT);
    }
    m_Texture->setAlpha(1.0f);
    m_Texture->setColor(engine::gfx::Color::white());
    Picture().setLocalPosition({});
    Picture().setLocalScale(engine::Vec3::one());
    Picture().setLocalRotation(engine::Quat::identity());
}

void UIBaseBackground::UpdateParticle() {
    if (m_Particles.empty())
        return;
    if (m_Texture && m_Texture->texture()) {
        const std::string& name = m_Texture->texture()->name();
        for (const VNBackgroundParticleData& entry : m_Particles) {
            if (entry.IMAGE_NAME != name)
                continue;
            // Pop names the object after its picture, so an equal name means the right effect is
            // already running and is not restarted.
            if (m_EnableParticle && m_EnableParticle->CacheGameObject().name() == name)
                return;
            VNParticleManager* registry = VNParticleManager::Instance();
            if (!registry)
                return;
            // The pool is made on the first showing of the picture, with one object ready; later
            // showings reuse it.
            if (!registry->HasKey(name))
                registry->Create(entry, 1);
            DisposeParticle();
            m_EnableParticle = registry->Pop(name, &m_Texture->transform());
            if (m_EnableParticle)
                m_EnableParticle->Show();
            return;
        }
    }
    // Reached when no picture is shown or no entry names it, so the effect of the previous picture
    // does not linger.
    DisposeParticle();
}

void UIBaseBackground::DisposeParticle() {
    if (m_EnableParticle) {
        VNParticleObject* particle = m_EnableParticle;
        m_EnableParticle = nullptr;
        particle->DisposeObject();
    }
}

void UIBaseBackground::DestroyDummy() {
    if (m_DummyTexture) {
        engine::DestroyImmediate(&m_DummyTexture->gameObject());
        m_DummyTexture = nullptr;
    }
}

// The last step of the effect routines. The flag and the routine handle are cleared before the
// callback because it may start another row, whose own flag and handle would otherwise be wiped.
void UIBaseBackground::EndEffect() {
    EnableDirection(false);
    m_Routine.reset();
    ExecuteEndCallback();
}

float UIBaseBackground::Duration() const {
    return StageTiming::DurationOr(m_Data.DURATION, kDURATION);
}

float UIBaseBackground::Width() const {
    return m_Texture ? static_cast<float>(m_Texture->width()) : 0.0f;
}

float UIBaseBackground::ScreenHeight() const {
    return GameManager::HasInstance() ? GameManager::Instance()->GameScreenSize.y : 1280.0f;
}

// Without a picture widget the layer's own transform is moved instead, so the effects can run
// their course without a null check at each use.
engine::Transform& UIBaseBackground::Picture() {
    return m_Texture ? m_Texture->transform() : CacheTransform();
}

void UIBaseBackground::SetScale(float s) {
    Picture().setLocalScale({s, s, 1});
}

void UIBaseBackground::SetCameraPosition(engine::Vec3 p) {
    if (m_Camera)
        m_Camera->transform().setLocalPosition(p);
}

void UIBaseBackground::SetCameraSize(float size) {
    if (m_Camera)
        m_Camera->setOrthographicSize(size);
}

void UIBaseBackground::ApplyResetState() {
    if (m_Texture) {
        m_Texture->makePixelPerfect();
        m_Texture->setAlpha(1.0f);
        m_Texture->setColor(engine::gfx::Color::white());
    }
    Picture().setLocalPosition({});
    Picture().setLocalScale(engine::Vec3::one());
    Picture().setLocalRotation(engine::Quat::identity());
}

// ---- effects

engine::Routine UIBaseBackground::UpdateFadeOut() {
    co_await Progress(Duration(), [this](float p) {
        if (m_Texture)
            m_Texture->setAlpha(1 - p);
    });
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateFadeIn() {
    // The new picture fades in over a copy of the old one. The copy has to be taken before
    // LoadTexture, which replaces the texture and resets the transform; with no old picture, the
    // new one simply fades in alone.
    if (m_Texture && m_Texture->texture()) {
        engine::GameObject* dummy = engine::GameObject::create("DummyTexture", &CacheGameObject());
        m_DummyTexture = dummy->addComponent<engine::ui::TextureWidget>();
        // The old picture stays as it was shown, in the stage layer under the new one.
        dummy->setLayer(m_Texture->gameObject().layer());
        m_DummyTexture->setTexture(m_Texture->texture());
        m_DummyTexture->setSize(m_Texture->width(), m_Texture->height());
        m_DummyTexture->setDepth(m_Texture->depth() - 1);
        m_DummyTexture->setColor(m_Texture->color());
        dummy->transform().setLocalPosition(Picture().localPosition());
        dummy->transform().setLocalScale(Picture().localScale());
        dummy->transform().setLocalRotation(Picture().localRotation());
    }
    LoadTexture();
    // Must follow LoadTexture, whose layout sets the alpha to 1; the other way round the new
    // picture would start fully visible.
    if (m_Texture)
        m_Texture->setAlpha(0);
    co_await Progress(Duration(), [this](float p) {
        if (m_Texture)
            m_Texture->setAlpha(p);
    });
    DestroyDummy();
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateFadeInOut() {
    LoadTexture();
    const float half = Duration() / 2;
    co_await Progress(half, [this](float p) {
        if (m_Texture)
            m_Texture->setAlpha(p);
    });
    co_await Progress(half, [this](float p) {
        if (m_Texture)
            m_Texture->setAlpha(1 - p);
    });
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateFadeOutIn() {
    const float half = Duration() / 2;
    co_await Progress(half, [this](float p) {
        if (m_Texture)
            m_Texture->setAlpha(1 - p);
    });
    // The swap waits for the midpoint, when the old picture has reached alpha 0 and the change
    // cannot be seen.
    LoadTexture();
    co_await Progress(half, [this](float p) {
        if (m_Texture)
            m_Texture->setAlpha(p);
    });
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateFlicker() {
    LoadTexture();
    // An unlimited flicker starts Progress far below zero, which puts its end out of reach; it
    // goes on until a tap or another row stops it.
    const float start = m_Data.DURATION == kLIMITED ? kLIMITED_TIME : 0.0f;
    float timer = 0;
    co_await Progress(
        Duration(),
        [this, &timer](float) {
            // Toggles at most once per frame and drops the excess time. At 30 frames a second the
            // timer passes 0.05 on every second frame, so the picture switches about every 0.067
            // s. `timer` is captured by reference and lives in this routine while Progress is
            // awaited.
            timer += engine::Time::deltaTime();
            if (timer >= kFLICKER_DELAY) {
                timer = 0;
                if (m_Texture)
                    m_Texture->setEnabled(!m_Texture->enabled());
            }
        },
        start);
    // An odd number of toggles would leave the picture switched off.
    if (m_Texture)
        m_Texture->setEnabled(true);
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateTilt() {
    LoadTexture();
    const float h = ScreenHeight();
    const float half = Duration() / 2;
    // Halving the camera size magnifies the view, which leaves room to pan. With a screen height
    // of 1280 the camera moves from -320 to 320 in the first half, then returns to 0 while the
    // size grows back to 1.
    SetCameraSize(0.5f);
    const engine::Vec3 low{0, -h * 0.25f, 0};
    const engine::Vec3 high{0, h * 0.25f, 0};
    co_await Progress(half, [this, low, high](float p) { SetCameraPosition(Lerp(low, high, p)); });
    co_await Progress(half, [this, high](float p) {
        SetCameraSize(Lerp(0.5f, 1.0f, p));
        SetCameraPosition(Lerp(high, engine::Vec3{}, p));
    });
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateZoom(float from, float to) {
    // The picture is expected to be loaded already; the zoom cases of UpdateUI do that before
    // starting this routine.
    co_await Progress(Duration(), [this, from, to](float p) { SetScale(Lerp(from, to, p)); });
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateZoomIn3Step() {
    LoadTexture();
    // Goes 1 to 2, 2 to 3 and 3 to 4. Duration() applies to each step, not to the whole, and a
    // pause follows each: with 1 s steps and 1 s pauses the effect takes 6 s.
    for (int i = 1; i <= 3; ++i) {
        const float from = Picture().localScale().x;
        const float to = static_cast<float>(i + 1);
        co_await Progress(Duration(), [this, from, to](float p) { SetScale(Lerp(from, to, p)); });
        co_await engine::Wait(kZOOM_DELAY);
    }
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateZoomOut3Step() {
    LoadTexture();
    // Jumps to scale 4 at the start, then goes 4 to 3, 3 to 2 and 2 to 1, with the same timing per
    // step.
    for (int i = 3; i >= 1; --i) {
        const float from = static_cast<float>(i + 1);
        const float to = static_cast<float>(i);
        co_await Progress(Duration(), [this, from, to](float p) { SetScale(Lerp(from, to, p)); });
        co_await engine::Wait(kZOOM_DELAY);
    }
    EndEffect();
}

// Turns once per kLIMITED_ROTATE_TIME, about y when vertical and otherwise about z; 0.25 s into a
// turn the angle is 90. Time beyond a full turn is carried into the next, so the speed stays even.
// It never returns, so the caller's EndEffect is not reached and only stopping the routine ends
// it.
engine::Routine UIBaseBackground::EndlessTurn(bool vertical) {
    float turn = 0;
    for (;;) {
        if (turn >= kLIMITED_ROTATE_TIME)
            turn -= kLIMITED_ROTATE_TIME;
        turn += engine::Time::deltaTime();
        const float angle = std::min(turn / kLIMITED_ROTATE_TIME, 1.0f) * 360.0f;
        Picture().setLocalEulerAngles(vertical ? engine::Vec3{0, angle, 0} : engine::Vec3{0, 0, angle});
        co_await engine::NextFrame{};
    }
}

engine::Routine UIBaseBackground::UpdateHorizontalRotate() {
    LoadTexture();
    if (m_Data.DURATION == kLIMITED) {
        co_await EndlessTurn(false);
    } else {
        co_await Progress(Duration(), [this](float p) { Picture().setLocalEulerAngles({0, 0, p * 360.0f}); });
    }
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateVerticalRotate() {
    LoadTexture();
    const float duration = m_Data.DURATION;  // no 1 s default: 0 is the half-turn flip
    if (duration == kLIMITED) {
        co_await EndlessTurn(true);
    } else if (duration == 0.0f) {
        const engine::Quat q = Picture().localRotation();
        const bool turned = std::fabs(q.y) > 1e-6f;
        const float from = turned ? -180.0f : 0.0f;
        const float to = turned ? 0.0f : 180.0f;
        float progress = 0;
        // Counts frames, not seconds: steps of 0.03 need 34 frames, and the last one overshoots to
        // about 1.02, which the clamp turns into exactly the end angle.
        while (progress < 1.0f) {
            progress += kVERTICAL_FLIP_STEP;
            Picture().setLocalEulerAngles({0, Lerp(from, to, std::min(progress, 1.0f)), 0});
            co_await engine::NextFrame{};
        }
    } else {
        co_await Progress(duration, [this](float p) { Picture().setLocalEulerAngles({0, p * 360.0f, 0}); });
    }
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateReset() {
    LoadTexture();
    co_await engine::Wait(m_Data.DURATION);
    ApplyResetState();
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateLook(engine::Vec3 to) {
    co_await Progress(Duration(),
                      [this, to](float p) { Picture().setLocalPosition(Lerp(engine::Vec3{}, to, p)); });
    EndEffect();
}

engine::Routine UIBaseBackground::UpdateLookAround() {
    LoadTexture();
    const float d = Duration();
    const float q = d / 4;
    // The three moves and two waits add up to the whole duration. With d = 4, q is 1 and the parts
    // are 0.45 + 1.2 + 0.7 + 1.2 + 0.45 = 4 s. The factors named SPEED multiply time, so a larger
    // one makes a slower move.
    const engine::Vec3 left{Width() / 4, 0, 0};
    const engine::Vec3 right{-Width() / 4, 0, 0};
    auto move = [this](engine::Vec3 from, engine::Vec3 to) {
        return [this, from, to](float p) { Picture().setLocalPosition(Lerp(from, to, p)); };
    };
    co_await Progress(q * kLOOK_CENTER_MOVE_SPEED, move({}, left));
    co_await engine::Wait(d * kLOOK_WAIT_TIME);
    co_await Progress(q * kLOOK_LEFT_RIGHT_MOVE_SPEED, move(left, right));
    co_await engine::Wait(d * kLOOK_WAIT_TIME);
    co_await Progress(q * kLOOK_CENTER_MOVE_SPEED, move(right, {}));
    EndEffect();
}

// ---- finishing, hiding, disposing

void UIBaseBackground::FinishDirection() {
    // Once an effect has ended the flag is down, so a further tap changes nothing and does not run
    // the callback again.
    if (!m_IsEnableDirection)
        return;
    // Stopped first, or the routine's next frame would overwrite the closing state set below.
    StopRoutine();
    const float value = m_Data.VALUE;
    switch (m_Data.EFFECT) {
        case kEFFECT::FadeOut:
        case kEFFECT::FadeInOut:
            if (m_Texture)
                m_Texture->setAlpha(0);
            break;
        case kEFFECT::FadeIn:
            DestroyDummy();
            if (m_Texture)
                m_Texture->setAlpha(1);
            break;
        case kEFFECT::FadeOutIn:
            // The tap may come in the first half, before the routine has swapped the pictures.
            LoadTexture();
            if (m_Texture)
                m_Texture->setColor(engine::gfx::Color::white());
            break;
        case kEFFECT::Flicker:
            if (m_Texture)
                m_Texture->setEnabled(true);
            break;
        case kEFFECT::Tilt:
            SetCameraSize(1.0f);
            SetCameraPosition({});
            break;
        case kEFFECT::ZoomIn:
            SetScale(value == 0 ? 2.0f : value);
            break;
        case kEFFECT::ZoomOut:
        case kEFFECT::ZoomOut3Step:
            SetScale(1.0f);
            break;
        case kEFFECT::ZoomIn3Step:
            SetScale(value == 0 ? 3.0f : value);
            break;
        case kEFFECT::ExtremeZoomIn:
            SetScale(value == 0 ? kEXTREME_ZOOM_IN : value);
            break;
        case kEFFECT::HorizontalRotate:
        case kEFFECT::VerticalRotate:
            Picture().setLocalRotation(engine::Quat::identity());
            break;
        case kEFFECT::Reset:
            ApplyResetState();
            break;
        case kEFFECT::LookLeft:
            Picture().setLocalPosition({Width() / 4, 0, 0});
            break;
        case kEFFECT::LookRight:
            Picture().setLocalPosition({-Width() / 4, 0, 0});
            break;
        case kEFFECT::LookAround:
            Picture().setLocalPosition({});
            break;
        default:
            break;
    }
    EnableDirection(false);
    ExecuteEndCallback();
    m_Data = {};
}

void UIBaseBackground::Hide() {
    UIBaseVNLayer::Hide();
    // With no texture left there is no name to match, so the next row fetches its picture again
    // even if it is the same one.
    if (m_Texture)
        m_Texture->setTexture(nullptr);
}

void UIBaseBackground::DisposeObject() {
    if (m_Texture)
        m_Texture->setTexture(nullptr);
    // The particle hangs under the picture's transform, so it goes back to its pool before the
    // layer is disposed of.
    DisposeParticle();
    DestroyDummy();
    // Dropped without being run: whoever waits for the effect's end gets no call once the layer is
    // disposed of.
    m_EndCallback = nullptr;
    SLayer::DisposeObject();
}
