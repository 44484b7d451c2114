/*
 * Splits the building of a character into virtual steps around one record, m_Data. A derived slot
 * can replace a step, or change where the pictures come from through GetImageFileName,
 * GetBundleName and GetResource, while UpdateUI keeps the order. The template supplies the widgets
 * and position tables, and IsProgress tells the owner whether the entrance is still running.
 */
#pragma once
// One standing character: a body picture with its face painted in, eye and mouth frames, a position on the
// stage and an entrance effect.
#include <string>
#include <vector>

#include "engine/gfx/texture.h"
#include "engine/ui/pivot.h"
#include "game/frame/s_object.h"
#include "game/story/vn_story_data.h"

namespace engine::ui {
class TextureWidget;
}

class UIBaseCharacterSlot : public SObject {
    ENGINE_COMPONENT(UIBaseCharacterSlot, SObject)
public:
    // Handed to the three resource hooks so that an override can tell the pictures apart; the base
    // versions do not read it.
    enum class kIMAGE_TYPE { Body = 0, Face = 1, Eyes = 2, Mouth = 3 };
    STORY_ENUM_NAMES_IN_CLASS(kIMAGE_TYPE, Body, Face, Eyes, Mouth)

    static constexpr const char* kBUNDLE_NAME = "Character";
    // {0} takes the character's CODE: body 2 of character 3 is Textures/Character/Char_3/body_2.
    static constexpr const char* kBUNDLE_PATH = "Textures/Character/Char_{0}/";
    static constexpr const char* kIMAGE_BODY_NAME = "body_";
    static constexpr const char* kIMAGE_FACE_NAME = "face_";
    static constexpr const char* kIMAGE_EYES_NAME = "eyes_";
    static constexpr const char* kIMAGE_MOUTH_NAME = "mouth_";
    static constexpr float kDURATION = 1.0f;
    // The end scale of ZoomIn and the start scale of ZoomOut.
    static constexpr float kZOOM_IN_SCALE = 1.5f;

    engine::ui::Pivot m_Pivot = engine::ui::Pivot::Top;
    bool m_IsEyesDirection = true;
    bool m_IsMouthDirection = true;

    // Template widgets and tables.
    engine::ui::TextureWidget* m_TextureOfBody = nullptr;
    // Follows the face's position and the body's alpha; the face picture itself is painted into
    // the body's texture.
    engine::ui::TextureWidget* m_WidgetOfFace = nullptr;
    engine::GameObject* m_RootOfEyes = nullptr;
    // The entries are used without a null check, so each must be a real widget.
    std::vector<engine::ui::TextureWidget*> m_TextureOfEyes;
    engine::GameObject* m_RootOfMouth = nullptr;
    std::vector<engine::ui::TextureWidget*> m_TextureOfMouth;
    // Searched by the record's POSITION; the four tables below are searched by the character's
    // CODE.
    std::vector<VNCharacterPosition> m_ListOfPosition;
    std::vector<VNCharacterPosition> m_ListOfBodyPosition;
    std::vector<VNCharacterPosition> m_ListOfFacePosition;
    std::vector<VNCharacterPosition> m_ListOfEyesPosition;
    std::vector<VNCharacterPosition> m_ListOfMouthPosition;

    virtual void UpdateUI(const VNCharacterData& data, int depth = 0);
    virtual void UpdateCostume() {}
    virtual void FinishDirection();
    bool IsProgress() const { return m_IsProgress; }
    const VNCharacterData& Data() const { return m_Data; }
    // True once UpdateEyes has gone through the frames; it does not tell whether each picture was
    // found.
    bool IsEyesImg() const { return m_IsEyesImg; }
    bool IsActiveMouth() const { return m_IsActiveMouth; }

    virtual bool TryGetFacePosition(engine::Vec2& pos);
    virtual void UpdateBody();
    virtual void UpdateFace();
    virtual void UpdateEyes();
    virtual void UpdateMouth();
    virtual void UpdatePosition();
    virtual void UpdateEffect();
    virtual std::string GetImageFileName(kIMAGE_TYPE type, const std::string& prefix, int code);
    virtual std::string GetBundleName(kIMAGE_TYPE type, int code);
    virtual engine::gfx::TexturePtr GetResource(kIMAGE_TYPE type, const std::string& path, int code);

    void DisposeObject() override;

protected:
    std::string Folder() const;
    void SetBodyAlpha(float alpha);
    void SetBodyScale(float scale);
    engine::Routine UpdateFadeIn(float d);
    engine::Routine UpdateFadeOut(float d);
    engine::Routine UpdateZoom(float d, float from, float to);
    void EndEffect();

    VNCharacterData m_Data;
    // True from UpdateUI until the effect ends, is finished early or the slot is disposed.
    bool m_IsProgress = false;
    bool m_IsEyesImg = false;
    bool m_IsActiveMouth = false;
    engine::RoutineHandle m_Routine;
};
