#pragma once
#include <functional>
// The date choice of a special scene: one button per date variant with the costume it needs, and the
// "alone" choice that moves the story past the scene.
#include "engine/core/enum_names.h"
#include "game/frame/s_layer.h"
#include "game/frame/s_object.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Sprite;
}

class UISpecialButton : public SObject {
    ENGINE_COMPONENT(UISpecialButton, SObject)
public:
    int dir_idx_offset = 0;  // layout
    engine::ui::Sprite* m_CostumeIcon = nullptr;
    engine::GameObject* m_RootOfCheck = nullptr;
    engine::GameObject* m_RootOfClear = nullptr;
    engine::GameObject* m_RootOfLock = nullptr;
    const DirectionData* dirData = nullptr;
    // Opens the purchase popup of the costume a date needs (installed by the wardrobe).
    static inline std::function<void(int itemCode)> s_OpenCostumePopup;

    void RefreshDateButton(const DirectionData& fromData);
    void OnTouch();
    bool IsOwned() const;
    void DisposeObject() override { dirData = nullptr; }
};

class UISpecial : public SLayer {
    ENGINE_COMPONENT(UISpecial, SLayer)
public:
    enum class kNOTIFY { Refresh = 0 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Refresh)

    DirectionData m_dirData;

    // Pushes (or shows again) the date screen for a special entry.
    static void Open(const DirectionData& entry);
    void RefreshDate(const DirectionData& dirData);
    void Notify(EnumValue value) override;
    void OnTouchAlone();
    void OnEscapeEvent() override;
    void Close();
    void DisposeObject() override { SLayer::DisposeObject(); }
};
