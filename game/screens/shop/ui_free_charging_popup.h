/*
 * Declares a popup layer and the pooled slot it shows; the popup borrows its slots from the pool
 * until DisposeObject, and a slot remembers the type it was last given so that a touch can tell
 * which offer wall it stands for.
 */
#pragma once
// The free-charging list: the daily rewarded ad, then one slot per offer wall.
#include <vector>

#include "game/frame/s_layer.h"

namespace engine::ui {
class Grid;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine::ui

class UIRewardedAd;

class UIFreeChargingSlot : public SObject {
    ENGINE_COMPONENT(UIFreeChargingSlot, SObject)
public:
    static constexpr int kTEXT_TITLE = 1004;
    engine::ui::Label* m_LabelOfTitle = nullptr;
    engine::ui::Sprite* m_SpriteOfCharacter = nullptr;
    engine::GameObject* m_RootOfEvent = nullptr;
    int m_Type = 0;

    void UpdateUI(int type);
    void OnTouch();
    // Nothing to reset: UpdateUI overwrites m_Type when the slot is next used.
    void DisposeObject() override {}
};

class UIFreeChargingPopup : public SLayer {
    ENGINE_COMPONENT(UIFreeChargingPopup, SLayer)
public:
    engine::ui::Grid* m_Grid = nullptr;
    engine::ui::ScrollView* m_ScrollView = nullptr;
    std::vector<UIFreeChargingSlot*> m_ListOfFreeChargingSlot;
    UIRewardedAd* m_RewardedAd = nullptr;

    void Initialization() override;
    void OnEscapeEvent() override;
    void DisposeObject() override;
};
