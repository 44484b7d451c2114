#pragma once
// The age picker: 99 pooled slots for the ages 1 to 99 in a scrolled grid; touching one hands the age back
// and closes the picker.
#include <functional>
#include <vector>

#include "game/frame/s_layer.h"
#include "game/frame/s_object.h"

namespace engine::ui {
class Grid;
class Label;
class ScrollView;
}  // namespace engine::ui

class UIAgeSlot : public SObject {
    ENGINE_COMPONENT(UIAgeSlot, SObject)
public:
    engine::ui::Label* m_LabelOfAge = nullptr;
    int m_Age = 0;
    std::function<void(int)> m_Callback;

    void UpdateUI(int age, std::function<void(int)> callback);
    void OnTouch();
    void DisposeObject() override;
};

class UIAgePopup : public SLayer {
    ENGINE_COMPONENT(UIAgePopup, SLayer)
public:
    static constexpr int kMAX_AGE = 99;
    static constexpr float kNO_AGE_SCROLL = 0.13f;  // where the list opens without an age

    engine::ui::ScrollView* m_ScrollViewOfAge = nullptr;
    engine::ui::Grid* m_GridOfAge = nullptr;
    std::vector<UIAgeSlot*> m_ListOfAgeSlot;

    void Initialization() override;
    // Fills the grid and scrolls to (age - 1) / 100 of its height (kNO_AGE_SCROLL without an age).
    void UpdateUI(std::function<void(int)> callback, int age);
    static float ScrollAmount(int age);
    void OnEscapeEvent() override;
    void DisposeObject() override;
};
