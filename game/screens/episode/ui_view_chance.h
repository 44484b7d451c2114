#pragma once
// The probability list of the shop's random goods: a title row per product, then for each random item a
// header and one row per outcome with its chance.
#include <vector>

#include "game/frame/s_layer.h"
#include "game/frame/s_object.h"

namespace engine::ui {
class Label;
class ScrollView;
class TouchArea;
}  // namespace engine::ui

class UIViewChanceBaseSlot : public SObject {
    ENGINE_COMPONENT(UIViewChanceBaseSlot, SObject)
public:
    engine::ui::TouchArea* m_Box = nullptr;
    // The row height: the height of its touch box.
    float Height() const;
    void DisposeObject() override {}
};

class UIViewChanceTitle : public UIViewChanceBaseSlot {
    ENGINE_COMPONENT(UIViewChanceTitle, UIViewChanceBaseSlot)
public:
    engine::ui::Label* m_LabelOfName = nullptr;
};

class UIViewChanceElementSlot : public UIViewChanceBaseSlot {
    ENGINE_COMPONENT(UIViewChanceElementSlot, UIViewChanceBaseSlot)
public:
    engine::ui::Label* m_LabelOfName = nullptr;
    engine::ui::Label* m_LabelOfQty = nullptr;
    engine::ui::Label* m_LabelOfProb = nullptr;
};

class UIViewChance : public SLayer {
    ENGINE_COMPONENT(UIViewChance, SLayer)
public:
    engine::ui::ScrollView* m_ScrollView = nullptr;
    engine::Transform* m_ParentOfRow = nullptr;
    std::vector<UIViewChanceBaseSlot*> m_ListOfRow;

    void Initialization() override;
    void OnEscapeEvent() override;
    void DisposeObject() override;
};
