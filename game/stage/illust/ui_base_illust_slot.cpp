/*
 * Plays one illustration record on a slot. UpdateUI stops the running routine, stores the record,
 * places the slot and starts either the video path or the routine of the picture effect. Picture
 * routines load the texture first, then drive alpha, colour, scale, position, rotation, clip or
 * the main camera over the duration, and finish through EndEffect, which lowers m_IsProgress.
 * FinishDirection is the short cut: it stops the routine and writes an end state itself.
 * lateUpdate separately copies video frames into a texture, and DisposeObject empties the slot
 * before it returns to its pool.
 */
#include "game/stage/illust/ui_base_illust_slot.h"

#include <algorithm>
#include <span>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/res/resources.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_camera.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/stage/stage_timing.h"
#include "game/stage/vn_stage_resources.h"
#include "game/story/vn_story_director.h"
#include "game/story/vn_tools.h"
#include "game/tables/resource_manager.h"

using StageTiming::Lerp;
using StageTiming::Progress;

engine::gfx::TexturePtr UIBaseIllustSlot::GetResource(const std::string& path) {
    return VNStageResources::LoadTexture(kBUNDLE_NAME, path);
}

// Follows the story's resource mode: a loose ".mp4" file in resources folder mode, otherwise the
// Illust bundle. The result is null when the file is not found or no ResourceManager exists.
std::shared_ptr<engine::VideoClip> UIBaseIllustSlot::GetVideoResource(const std::string& path) {
    if (VNTools::ResourcePath == VNTools::kRESOURCE_PATH::ResourcesFolder) {
        auto file = engine::Resources::resolve(path, {".mp4"});
        return file ? engine::VideoClip::fromFile(file->string()) : nullptr;
    }
    if (!ResourceManager::HasInstance())
        return nullptr;
    return ResourceManager::Instance()->LoadBundle<engine::VideoClip>(kBUNDLE::Illust, path, ".mp4");
}

// The camera is looked up by tag once and then cached. While none is found the search is repeated
// on each call, and callers have to cope with null.
engine::ui::UiCamera* UIBaseIllustSlot::Camera() {
    if (!m_Camera) {
        if (engine::GameObject* camera = engine::GameObject::findWithTag(kCAMERA_TAG))
            m_Camera = camera->getComponent<engine::ui::UiCamera>();
    }
    return m_Camera;
}

// Effects move, scale and turn the picture widget, not the slot, which keeps the record's
// position. Only a slot without a widget is transformed itself.
engine::Transform& UIBaseIllustSlot::Picture() {
    return m_Texture ? m_Texture->transform() : CacheTransform();
}

// Falls back to a 720 by 1280 screen when there is no GameManager.
float UIBaseIllustSlot::ScreenWidth() const {
    return GameManager::HasInstance() ? GameManager::Instance()->GameScreenSize.x : 720.0f;
}
float UIBaseIllustSlot::ScreenHeight() const {
    return GameManager::HasInstance() ? GameManager::Instance()->GameScreenSize.y : 1280.0f;
}

float UIBaseIllustSlot::Duration() const {
    return StageTiming::DurationOr(m_Data.DURATION, kDURATION);
}

void UIBaseIllustSlot::SetScale(float s) {
    Picture().setLocalScale({s, s, 1});
}

void UIBaseIllustSlot::SetClip(float width, float height) {
    if (m_Panel)
        m_Panel->setClipRegion({0, 0}, {width, height});
}

void UIBaseIllustSlot::LoadTexture() {
    if (!m_Texture)
        return;
    // A picture that already carries the record's name is kept, so a new effect on the same image
    // does not load it again. After a failed load the widget holds no texture, so the next record
    // tries once more.
    const engine::gfx::TexturePtr& shown = m_Texture->texture();
    if (!shown || shown->name() != m_Data.IMAGE_NAME) {
        engine::gfx::TexturePtr texture = GetResource(engine::format(kBUNDLE_PATH, m_Data.IMAGE_NAME));
        m_Texture->setTexture(texture);
        m_Texture->setEnabled(static_cast<bool>(texture));
    }
    if (m_Texture->texture()) {
        // Undoes what an earlier effect may have left on a reused slot: alpha 0 from a fade-out or
        // turn-off, and the left pivot from the rotation.
        m_Texture->setEnabled(true);
        m_Texture->setAlpha(1.0f);
        m_Texture->setRawPivot(engine::ui::Pivot::Center);
        m_Texture->makePixelPerfect();
    }
}

// Meant as the last step of a routine, so it only lets go of the handle. UpdateUI and
// FinishDirection cut in from outside and stop the routine instead.
void UIBaseIllustSlot::EndEffect() {
    m_Routine.reset();
    m_IsProgress = false;
}

void UIBaseIllustSlot::UpdateUI(const VNIllustData& data) {
    // The old routine must stop first, or it would keep writing its alpha, scale or clip over the
    // new record's effect.
    m_Routine.stop();
    m_IsProgress = true;
    m_Data = data;
    m_HasData = true;
    // A turn-on or turn-off that was cut short by this record would otherwise leave its clip on
    // the panel.
    if (m_Panel)
        m_Panel->setClipping(engine::ui::Clipping::None);
    Show();
    CacheTransform().setLocalPosition({static_cast<float>(data.POS_X), static_cast<float>(data.POS_Y), 0});
    // Both the slot's own flag and the record's type must ask for video; with the flag off, a
    // video record goes on to the picture path below.
    if (m_IsUseVideo && data.TYPE == VNIllustData::kTYPE::Video) {
        if (m_VideoPlayer)
            m_VideoPlayer->setClip(GetVideoResource(engine::format(kBUNDLE_PATH, data.IMAGE_NAME)));
        if (m_RootOfVideo)
            m_RootOfVideo->setActive(true);
        // Picture and video exclude each other: this branch hides the picture widget, and the
        // picture path switches the video group off.
        if (m_Texture)
            m_Texture->setEnabled(false);
        m_Routine = startRoutine(UpdateVideo());
        return;
    }
    if (m_RootOfVideo)
        m_RootOfVideo->setActive(false);
    if (m_Texture)
        m_Texture->setEnabled(true);
    switch (data.EFFECT) {
        case kEFFECT::FadeOut:
            m_Routine = startRoutine(UpdateFade(1, 0));
            break;
        case kEFFECT::FadeIn:
            m_Routine = startRoutine(UpdateFade(0, 1));
            break;
        case kEFFECT::FadeInOut:
            m_Routine = startRoutine(UpdateFadeColor(false));
            break;
        case kEFFECT::FadeOutIn:
            m_Routine = startRoutine(UpdateFadeColor(true));
            break;
        case kEFFECT::Tilt:
            m_Routine = startRoutine(UpdateTilt());
            break;
        case kEFFECT::ZoomIn:
            // A VALUE of 0 means "not given" and zooms to 2; ZoomOut uses the same number as its
            // start and ends at 1.
            m_Routine = startRoutine(UpdateZoom(1, data.VALUE == 0 ? 2.0f : data.VALUE));
            break;
        case kEFFECT::ZoomOut:
            m_Routine = startRoutine(UpdateZoom(data.VALUE == 0 ? 2.0f : data.VALUE, 1));
            break;
        case kEFFECT::ZoomIn3Step:
            m_Routine = startRoutine(UpdateZoomIn3Step());
            break;
        case kEFFECT::ZoomOut3Step:
            m_Routine = startRoutine(UpdateZoomOut3Step());
            break;
        case kEFFECT::ExtremeZoomIn:
            m_Routine = startRoutine(UpdateZoom(1, data.VALUE == 0 ? kEXTREME_ZOOM_IN : data.VALUE));
            break;
        case kEFFECT::TurnOn:
            m_Routine = startRoutine(UpdateTurnOn());
            break;
        case kEFFECT::TurnOff:
            m_Routine = startRoutine(UpdateTurnOff());
            break;
        case kEFFECT::RotateBottomToRight:
            m_Routine = startRoutine(UpdateRotateBottomToRight());
            break;
        case kEFFECT::AppearLeft:
            m_Routine = startRoutine(UpdateAppear(-1));
            break;
        case kEFFECT::AppearRight:
            m_Routine = startRoutine(UpdateAppear(1));
            break;
        // An effect without a routine shows the picture and is done at once, so whoever polls
        // IsProgress does not wait for it.
        default:
            LoadTexture();
            m_IsProgress = false;
            break;
    }
}

// The slot stops counting as running after the settle time, however long the clip is, so the story
// is not held up until the video ends.
engine::Routine UIBaseIllustSlot::UpdateVideo() {
    co_await engine::Wait(kVIDEO_SETTLE);
    EndEffect();
}

// Alpha is blended linearly: with from 1 and to 0, a quarter of the way through it is 0.75.
engine::Routine UIBaseIllustSlot::UpdateFade(float from, float to) {
    LoadTexture();
    co_await Progress(Duration(), [this, from, to](float p) {
        if (m_Texture)
            m_Texture->setAlpha(Lerp(from, to, p));
    });
    EndEffect();
}

engine::Routine UIBaseIllustSlot::UpdateFadeColor(bool whiteFirst) {
    LoadTexture();
    const float half = Duration() / 2;
    // Only the brightness changes; the alpha is read back from the widget and kept.
    auto grey = [this](float v) {
        if (m_Texture)
            m_Texture->setColor({v, v, v, m_Texture->color().a});
    };
    // FadeInOut rises from black and ends black; FadeOutIn falls from white and ends white.
    co_await Progress(half, [&grey, whiteFirst](float p) { grey(whiteFirst ? 1 - p : p); });
    co_await Progress(half, [&grey, whiteFirst](float p) { grey(whiteFirst ? p : 1 - p); });
    EndEffect();
}

// Moves the main camera rather than the picture, so anything else that camera draws moves too. The
// first half pans upwards at half size; the second half returns to the centre while the size grows
// back to 1. With a height of 1280 the pan runs from -320 to 320.
engine::Routine UIBaseIllustSlot::UpdateTilt() {
    LoadTexture();
    engine::ui::UiCamera* camera = Camera();
    const float half = Duration() / 2;
    const float h = ScreenHeight();
    auto place = [camera](engine::Vec3 p) {
        if (camera)
            camera->transform().setLocalPosition(p);
    };
    auto size = [camera](float s) {
        if (camera)
            camera->setOrthographicSize(s);
    };
    // The size is set before the first pan step, so the pan starts already zoomed in.
    size(0.5f);
    const engine::Vec3 low{0, -h * 0.25f, 0};
    const engine::Vec3 high{0, h * 0.25f, 0};
    co_await Progress(half, [&place, low, high](float p) { place(Lerp(low, high, p)); });
    co_await Progress(half, [&place, &size, high](float p) {
        size(Lerp(0.5f, 1.0f, p));
        place(Lerp(high, engine::Vec3{}, p));
    });
    EndEffect();
}

engine::Routine UIBaseIllustSlot::UpdateZoom(float from, float to) {
    LoadTexture();
    co_await Progress(Duration(), [this, from, to](float p) { SetScale(Lerp(from, to, p)); });
    EndEffect();
}

engine::Routine UIBaseIllustSlot::UpdateZoomIn3Step() {
    LoadTexture();
    for (int i = 1; i <= 3; ++i) {
        // The first step starts from the scale the picture has now, the later ones from where the
        // step before ended. The targets are 2, 3 and 4.
        const float from = Picture().localScale().x;
        const float to = static_cast<float>(i + 1);
        // The duration applies to each step, not to the whole: at 1 second, three zooms and three
        // pauses take about 6 seconds.
        co_await Progress(Duration(), [this, from, to](float p) { SetScale(Lerp(from, to, p)); });
        co_await engine::Wait(kZOOM_DELAY);
    }
    EndEffect();
}

engine::Routine UIBaseIllustSlot::UpdateZoomOut3Step() {
    LoadTexture();
    // Start scales are fixed here, so the picture jumps to 4 first and then goes 4 to 3, 3 to 2
    // and 2 to 1.
    for (int i = 3; i >= 1; --i) {
        const float from = static_cast<float>(i + 1);
        const float to = static_cast<float>(i);
        co_await Progress(Duration(), [this, from, to](float p) { SetScale(Lerp(from, to, p)); });
        co_await engine::Wait(kZOOM_DELAY);
    }
    EndEffect();
}

// Opens like an old television: a strip 10 high widens from 1 to the full width, then the clip
// grows from 4 high to the full height. For a picture 721 wide, the strip is 361 wide halfway
// through the first phase.
engine::Routine UIBaseIllustSlot::UpdateTurnOn() {
    LoadTexture();
    const float w = m_Texture ? static_cast<float>(m_Texture->width()) : 0.0f;
    const float h = m_Texture ? static_cast<float>(m_Texture->height()) : 0.0f;
    // The clip needs soft clipping switched on to take effect, and zero softness gives it hard
    // edges.
    if (m_Panel) {
        m_Panel->setClipping(engine::ui::Clipping::SoftClip);
        m_Panel->setClipSoftness({0, 0});
    }
    const float half = Duration() / 2;
    co_await Progress(half, [this, w](float p) { SetClip(1 + p * (w - 1), 10); });
    co_await Progress(half, [this, w, h](float p) { SetClip(w, 4 + p * (h - 4)); });
    // Clipping goes off again so that later effects are not cut to this picture's size.
    if (m_Panel)
        m_Panel->setClipping(engine::ui::Clipping::None);
    EndEffect();
}

// The reverse of the turn-on: the height shrinks to 4, then a strip 10 high narrows to a width of
// 1.
engine::Routine UIBaseIllustSlot::UpdateTurnOff() {
    LoadTexture();
    const float w = m_Texture ? static_cast<float>(m_Texture->width()) : 0.0f;
    const float h = m_Texture ? static_cast<float>(m_Texture->height()) : 0.0f;
    if (m_Panel) {
        m_Panel->setClipping(engine::ui::Clipping::SoftClip);
        m_Panel->setClipSoftness({0, 0});
    }
    const float half = Duration() / 2;
    co_await Progress(half, [this, w, h](float p) { SetClip(w, h + p * (4 - h)); });
    co_await Progress(half, [this, w](float p) { SetClip(w + p * (1 - w), 10); });
    if (m_Panel)
        m_Panel->setClipping(engine::ui::Clipping::None);
    // Once clipping is off the whole picture would show again, so it is made transparent.
    // LoadTexture brings the alpha back for the next record.
    if (m_Texture)
        m_Texture->setAlpha(0);
    EndEffect();
}

engine::Routine UIBaseIllustSlot::UpdateRotateBottomToRight() {
    LoadTexture();
    // Has to come after LoadTexture, which sets the centre pivot. With the left pivot the picture
    // swings about its left edge, from -90 degrees through -45 at halfway to 0.
    if (m_Texture)
        m_Texture->setRawPivot(engine::ui::Pivot::Left);
    co_await Progress(
        Duration(), [this](float p) { Picture().setLocalRotation(engine::Quat::euler(0, 0, -90 + p * 90)); });
    EndEffect();
}

// Slides in from half a screen away: direction -1 starts left of the resting place and 1 starts
// right of it. At a width of 720 and a rest x of 0, AppearLeft starts at -360.
engine::Routine UIBaseIllustSlot::UpdateAppear(float direction) {
    LoadTexture();
    const engine::Vec3 rest = Picture().localPosition();
    const engine::Vec3 from{rest.x + direction * ScreenWidth() / 2, rest.y, rest.z};
    co_await Progress(Duration(),
                      [this, from, rest](float p) { Picture().setLocalPosition(Lerp(from, rest, p)); });
    EndEffect();
}

// Skips to the end of the current effect. UIIllust calls it for its whole list, including slots
// whose effect is already over, so each case sets fixed values that can be applied twice without
// harm.
void UIBaseIllustSlot::FinishDirection() {
    m_Routine.stop();
    m_Routine.reset();
    switch (m_Data.EFFECT) {
        case kEFFECT::FadeIn:
            if (m_Texture)
                m_Texture->setAlpha(1);
            break;
        case kEFFECT::FadeOutIn:
            if (m_Texture)
                m_Texture->setColor({1, 1, 1, m_Texture->color().a});
            break;
        case kEFFECT::FadeOut:
        case kEFFECT::FadeInOut:
            if (m_Texture)
                m_Texture->setAlpha(0);
            break;
        case kEFFECT::Tilt:
            // The camera is shared, so a tilt that is cut short must put back its size and
            // position, or the stage would stay zoomed in.
            if (engine::ui::UiCamera* camera = Camera()) {
                camera->setOrthographicSize(1);
                camera->transform().setLocalPosition({});
            }
            break;
        case kEFFECT::ZoomIn:
            SetScale(m_Data.VALUE == 0 ? 2.0f : m_Data.VALUE);
            break;
        case kEFFECT::ZoomOut:
        case kEFFECT::ZoomOut3Step:
            SetScale(1);
            break;
        case kEFFECT::ZoomIn3Step:
            SetScale(m_Data.VALUE == 0 ? 3.0f : m_Data.VALUE);
            break;
        case kEFFECT::ExtremeZoomIn:
            SetScale(m_Data.VALUE == 0 ? kEXTREME_ZOOM_IN : m_Data.VALUE);
            break;
        case kEFFECT::TurnOn:
            if (m_Panel)
                m_Panel->setClipping(engine::ui::Clipping::None);
            break;
        // Needs both steps: removing the clip alone would bring the full picture back.
        case kEFFECT::TurnOff:
            if (m_Panel)
                m_Panel->setClipping(engine::ui::Clipping::None);
            if (m_Texture)
                m_Texture->setAlpha(0);
            break;
        case kEFFECT::RotateBottomToRight:
            Picture().setLocalRotation(engine::Quat::identity());
            break;
        case kEFFECT::AppearLeft:
        case kEFFECT::AppearRight:
            Picture().setLocalPosition(
                {static_cast<float>(m_Data.POS_X), static_cast<float>(m_Data.POS_Y), 0});
            break;
        default:
            break;
    }
    m_IsProgress = false;
}

void UIBaseIllustSlot::lateUpdate() {
    // The video group shows the player's latest picture.
    if (!m_VideoPlayer || !m_VideoTexture || !m_RootOfVideo || !m_RootOfVideo->activeInHierarchy())
        return;
    // The version number changes with the picture, so an unchanged frame is not copied again.
    if (m_VideoPlayer->frameVersion() == m_ShownVideoFrame)
        return;
    // Noted before the size check, so an empty frame is passed over until the player delivers
    // another version.
    m_ShownVideoFrame = m_VideoPlayer->frameVersion();
    const engine::VideoFrame& frame = m_VideoPlayer->frame();
    if (frame.m_Width <= 0 || frame.m_Height <= 0)
        return;
    engine::gfx::TexturePtr texture = m_VideoTexture->texture();
    // The texture is reused while the frame size stays the same; a new one is made only for the
    // first frame or a different size.
    if (!texture || texture->width() != frame.m_Width || texture->height() != frame.m_Height) {
        texture = engine::gfx::Texture::create(frame.m_Width, frame.m_Height);
        m_VideoTexture->setTexture(texture);
        m_VideoTexture->makePixelPerfect();
    }
    std::span<std::uint8_t> bytes = texture->mutableBytes();
    // The copy runs only if both buffers have the same length, which keeps it inside the texture's
    // memory.
    if (bytes.size() == frame.m_Pixels.size())
        std::copy(frame.m_Pixels.begin(), frame.m_Pixels.end(), bytes.begin());
}

void UIBaseIllustSlot::DisposeObject() {
    m_Routine.stop();
    m_Routine.reset();
    m_IsProgress = false;
    // Clearing the record and its flag also keeps UIIllust from matching this slot by its old
    // image name.
    m_Data = VNIllustData{};
    m_HasData = false;
    if (m_VideoPlayer)
        m_VideoPlayer->clearClip();
    // A pooled slot shows nothing: its pictures go once nothing else holds them.
    if (m_Texture)
        m_Texture->setTexture(nullptr);
    if (m_VideoTexture)
        m_VideoTexture->setTexture(nullptr);
    // Comes last, so the slot is already empty when the pool may hand it out again. Without a pool
    // it merely stays cleared.
    if (PoolManager::HasInstance())
        PoolManager::Instance()->Push<UIIllustSlot>({this});
}

void UIIllustSlot::UpdateUI(const VNIllustData& data) {
    UIBaseIllustSlot::UpdateUI(data);
    // A slot without a touch object or picture widget still shows its record; it just gets no
    // touch box fitted.
    if (!m_BoxCollider || !m_Texture)
        return;
    if (auto* area = m_BoxCollider->getComponent<engine::ui::TouchArea>())
        area->setBox({0, 0},
                     {static_cast<float>(m_Texture->width()), static_cast<float>(m_Texture->height())});
}

// Taps are ignored in auto mode. Otherwise a tap first finishes running effects, the next one
// moves on a row, and when there is no further row it ends the episode.
void UIIllustSlot::OnTouch() {
    VNStoryDirector* director = VNStoryDirector::Current();
    if (!director || director->IsAuto())
        return;
    if (director->IsEnableDirection())
        director->StoryFinishDirection();
    else if (!director->MoveToNextRow())
        director->FinishEpisode(VNStoryData::kESCAPE::None, false);
}
