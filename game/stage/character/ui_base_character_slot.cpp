/*
 * Builds a character from its record and runs its entrance effect. UpdateUI copies the record to
 * m_Data and then calls the update steps, which read that copy: the body, the face painted into
 * the body's texture, the eyes, the mouth, the stage position and last the effect. UpdateEffect
 * starts a routine or, for a record without a known effect, clears m_IsProgress at once; the
 * owning layer polls that flag. FinishDirection jumps to the effect's end state, and DisposeObject
 * drops the pictures and gives the slot up for reuse.
 */
#include "game/stage/character/ui_base_character_slot.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/ui/texture_widget.h"
#include "game/frame/pool_manager.h"
#include "game/stage/character/face_composite.h"
#include "game/stage/stage_timing.h"
#include "game/stage/vn_stage_resources.h"

namespace {

// A linear search in which the first entry with the code wins. The result points into the list, so
// it is good until the list changes; null means the table has no such entry.
const VNCharacterPosition* FindPosition(const std::vector<VNCharacterPosition>& list, int code) {
    for (const VNCharacterPosition& entry : list) {
        if (entry.CODE == code)
            return &entry;
    }
    return nullptr;
}

engine::Vec3 ToVec3(engine::Vec2 p) {
    return {p.x, p.y, 0};
}

// Loads a picture into a widget unless it already shows one of that name.
void LoadInto(engine::ui::TextureWidget* widget, engine::gfx::TexturePtr texture) {
    // A null picture empties and disables the widget, so that an earlier picture does not stay on
    // screen.
    if (!texture) {
        widget->setTexture(nullptr);
        widget->setEnabled(false);
        return;
    }
    widget->setEnabled(true);
    widget->setTexture(std::move(texture));
    widget->makePixelPerfect();
}

}  // namespace

std::string UIBaseCharacterSlot::Folder() const {
    return engine::format(kBUNDLE_PATH, m_Data.CODE);
}

std::string UIBaseCharacterSlot::GetImageFileName(kIMAGE_TYPE type, const std::string& prefix, int code) {
    return prefix + std::to_string(code);
}

std::string UIBaseCharacterSlot::GetBundleName(kIMAGE_TYPE type, int code) {
    return kBUNDLE_NAME;
}

engine::gfx::TexturePtr UIBaseCharacterSlot::GetResource(kIMAGE_TYPE type, const std::string& path,
                                                         int code) {
    return VNStageResources::LoadTexture(GetBundleName(type, code), path);
}

void UIBaseCharacterSlot::UpdateUI(const VNCharacterData& data, int depth) {
    m_Data = data;
    // Set before UpdateEffect, which clears it again when the record has no effect to play.
    m_IsProgress = true;
    // The face step composites over whatever the body widget shows, so the plain body has to be
    // there first.
    UpdateBody();
    UpdateFace();
    UpdateEyes();
    UpdateMouth();
    UpdateCostume();
    Show();
    UpdatePosition();
    UpdateEffect();
}

void UIBaseCharacterSlot::UpdateBody() {
    if (!m_TextureOfBody)
        return;
    const std::string name = GetImageFileName(kIMAGE_TYPE::Body, kIMAGE_BODY_NAME, m_Data.BODY);
    const engine::gfx::TexturePtr& shown = m_TextureOfBody->texture();
    // A body with a face painted in has no name, so it does not match and the plain picture is
    // loaded again; otherwise each new face would be painted over the last one.
    if (shown && shown->name() == name)
        return;
    engine::gfx::TexturePtr texture = GetResource(kIMAGE_TYPE::Body, Folder() + name, m_Data.CODE);
    if (!texture) {
        m_TextureOfBody->setTexture(nullptr);
        m_TextureOfBody->setEnabled(false);
    } else {
        texture->setKeepPixels(true);  // faces are composited into it
        m_TextureOfBody->setEnabled(true);
        m_TextureOfBody->setTexture(std::move(texture));
        m_TextureOfBody->setAlpha(1);
        m_TextureOfBody->makePixelPerfect();
    }
    // Also reached when the picture is missing. A character without a table entry gets the default
    // position.
    m_TextureOfBody->setRawPivot(m_Pivot);
    const VNCharacterPosition* entry = FindPosition(m_ListOfBodyPosition, m_Data.CODE);
    m_TextureOfBody->transform().setLocalPosition(entry ? ToVec3(entry->POS) : engine::Vec3{});
}

// Writes pos in both cases, so the caller may use it either way; false means the table has no
// entry for this character.
bool UIBaseCharacterSlot::TryGetFacePosition(engine::Vec2& pos) {
    const VNCharacterPosition* entry = FindPosition(m_ListOfFacePosition, m_Data.CODE);
    pos = entry ? entry->POS : engine::Vec2{};
    return entry != nullptr;
}

void UIBaseCharacterSlot::UpdateFace() {
    engine::Vec2 pos;
    const bool found = TryGetFacePosition(pos);
    if (m_WidgetOfFace)
        m_WidgetOfFace->transform().setLocalPosition(ToVec3(pos));
    // Without a table entry no face is painted, though the face widget has already been moved.
    if (!found || !m_TextureOfBody)
        return;
    const std::string name = GetImageFileName(kIMAGE_TYPE::Face, kIMAGE_FACE_NAME, m_Data.FACE);
    engine::gfx::TexturePtr face = GetResource(kIMAGE_TYPE::Face, Folder() + name, m_Data.CODE);
    if (face) {
        face->setKeepPixels(true);
        if (const engine::gfx::TexturePtr& body = m_TextureOfBody->texture()) {
            // Compose returns a new texture and leaves the body picture as it was; on null the
            // plain body stays in the widget.
            if (auto composite = FaceComposite::Compose(body.get(), face.get(), pos.x, pos.y))
                m_TextureOfBody->setTexture(std::move(composite));
        }
    } else if (m_Data.FACE == 0) {
        // Face 0 without a picture stands for the plain body; UpdateBody returns early if the
        // widget already shows it.
        UpdateBody();
    }
}

void UIBaseCharacterSlot::UpdateEyes() {
    m_IsEyesImg = false;
    if (!m_IsEyesDirection || m_TextureOfEyes.empty())
        return;
    for (size_t i = 0; i < m_TextureOfEyes.size(); ++i) {
        engine::ui::TextureWidget* widget = m_TextureOfEyes[i];
        // Frames are numbered from 1: widget 0 takes eyes_1 and widget 1 takes eyes_2.
        const std::string name =
            GetImageFileName(kIMAGE_TYPE::Eyes, kIMAGE_EYES_NAME, static_cast<int>(i + 1));
        if (widget->texture() && widget->texture()->name() == name)
            continue;
        LoadInto(widget, GetResource(kIMAGE_TYPE::Eyes, Folder() + name, m_Data.CODE));
    }
    m_IsEyesImg = true;
    if (const VNCharacterPosition* entry = FindPosition(m_ListOfEyesPosition, m_Data.CODE);
        entry && m_RootOfEyes)
        m_RootOfEyes->transform().setLocalPosition(ToVec3(entry->POS));
}

void UIBaseCharacterSlot::UpdateMouth() {
    // A set MOUTH switches the mouth off: this flag goes false and no frames are loaded.
    m_IsActiveMouth = !m_Data.MOUTH;
    if (!m_IsMouthDirection || m_Data.MOUTH || m_TextureOfMouth.empty())
        return;
    for (size_t i = 0; i < m_TextureOfMouth.size(); ++i) {
        const std::string name =
            GetImageFileName(kIMAGE_TYPE::Mouth, kIMAGE_MOUTH_NAME, static_cast<int>(i + 1));
        LoadInto(m_TextureOfMouth[i], GetResource(kIMAGE_TYPE::Mouth, Folder() + name, m_Data.CODE));
    }
    if (const VNCharacterPosition* entry = FindPosition(m_ListOfMouthPosition, m_Data.CODE);
        entry && m_RootOfMouth)
        m_RootOfMouth->transform().setLocalPosition(ToVec3(entry->POS));
}

void UIBaseCharacterSlot::UpdatePosition() {
    // This table is searched by stage position, not by character; a position it does not list
    // leaves the slot where it was.
    if (const VNCharacterPosition* entry = FindPosition(m_ListOfPosition, static_cast<int>(m_Data.POSITION)))
        CacheTransform().setLocalPosition(ToVec3(entry->POS));
}

void UIBaseCharacterSlot::UpdateEffect() {
    const float d = StageTiming::DurationOr(m_Data.DURATION, kDURATION);
    switch (m_Data.EFFECT) {
        case VNCharacterData::kEFFECT::FadeIn:
            m_Routine = startRoutine(UpdateFadeIn(d));
            break;
        case VNCharacterData::kEFFECT::FadeOut:
            m_Routine = startRoutine(UpdateFadeOut(d));
            break;
        case VNCharacterData::kEFFECT::ZoomIn:
            m_Routine = startRoutine(UpdateZoom(d, 1.0f, kZOOM_IN_SCALE));
            break;
        case VNCharacterData::kEFFECT::ZoomOut:
            m_Routine = startRoutine(UpdateZoom(d, kZOOM_IN_SCALE, 1.0f));
            break;
        default:
            // There is nothing to wait for, so the layer's watch need not wait for this slot.
            m_IsProgress = false;
            break;
    }
}

void UIBaseCharacterSlot::SetBodyAlpha(float alpha) {
    if (m_TextureOfBody)
        m_TextureOfBody->setAlpha(alpha);
    if (m_WidgetOfFace)
        m_WidgetOfFace->setAlpha(alpha);
}

void UIBaseCharacterSlot::SetBodyScale(float scale) {
    if (m_TextureOfBody)
        m_TextureOfBody->transform().setLocalScale({scale, scale, 1});
}

// The last step of each effect routine; clearing the flag is what lets the layer's watch end the
// row.
void UIBaseCharacterSlot::EndEffect() {
    m_IsProgress = false;
    m_Routine.reset();
}

engine::Routine UIBaseCharacterSlot::UpdateFadeIn(float d) {
    SetBodyAlpha(0);
    co_await StageTiming::Progress(d, [this](float p) { SetBodyAlpha(p); });
    SetBodyAlpha(1);
    EndEffect();
}

engine::Routine UIBaseCharacterSlot::UpdateFadeOut(float d) {
    // Alpha runs down as p runs up: p = 0.25 gives 0.75.
    co_await StageTiming::Progress(d, [this](float p) { SetBodyAlpha(1 - p); });
    SetBodyAlpha(0);
    EndEffect();
}

engine::Routine UIBaseCharacterSlot::UpdateZoom(float d, float from, float to) {
    // ZoomIn goes from 1.0 to 1.5 and ZoomOut from 1.5 to 1.0, so halfway both are at 1.25.
    co_await StageTiming::Progress(
        d, [this, from, to](float p) { SetBodyScale(StageTiming::Lerp(from, to, p)); });
    SetBodyScale(to);
    EndEffect();
}

void UIBaseCharacterSlot::FinishDirection() {
    // Stopped before the end values are set, or the routine could overwrite them on its next step.
    m_Routine.stop();
    m_Routine.reset();
    switch (m_Data.EFFECT) {
        case VNCharacterData::kEFFECT::FadeOut:
            SetBodyAlpha(0);
            break;
        case VNCharacterData::kEFFECT::FadeIn:
            SetBodyAlpha(1);
            break;
        case VNCharacterData::kEFFECT::ZoomIn:
            if (m_TextureOfBody)
                m_TextureOfBody->setRawPivot(engine::ui::Pivot::Top);
            SetBodyScale(kZOOM_IN_SCALE);
            break;
        case VNCharacterData::kEFFECT::ZoomOut:
            if (m_TextureOfBody)
                m_TextureOfBody->setRawPivot(engine::ui::Pivot::Top);
            SetBodyScale(1.0f);
            break;
        default:
            break;
    }
    m_IsProgress = false;
    // Cleared last, because the switch above reads the effect from it.
    m_Data = {};
}

void UIBaseCharacterSlot::DisposeObject() {
    m_Routine.stop();
    m_Routine.reset();
    // Dropping the texture also makes the next UpdateBody load afresh, whichever character the
    // slot is given then.
    if (m_TextureOfBody)
        m_TextureOfBody->setTexture(nullptr);
    for (engine::ui::TextureWidget* widget : m_TextureOfEyes)
        widget->setTexture(nullptr);
    for (engine::ui::TextureWidget* widget : m_TextureOfMouth)
        widget->setTexture(nullptr);
    m_Data = {};
    m_IsProgress = false;
    // Without a pool for this key the slot is hidden instead. After Push the slot may be handed to
    // another row, so nothing here touches it afterwards.
    if (PoolManager::HasInstance() && PoolManager::Instance()->HasKey<UIBaseCharacterSlot>())
        PoolManager::Instance()->Push<UIBaseCharacterSlot>({this});
    else
        Hide();
}
