/*
 * Keeps a bar and a set of pooled marks in step with the player's progress. UpdateProgress does
 * the work on initialization, on show and on notification: it returns the marks in m_List to the
 * pool, then borrows and places new ones.
 */
#pragma once
// The progress bar of the whole story line over the episode list, with a mark per critical scene that
// shows whether that branch ended well.
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "game/frame/s_layer.h"
#include "game/frame/s_object.h"

namespace engine::ui {
class Sprite;
}

class UIStoryProgressSpot : public SObject {
    ENGINE_COMPONENT(UIStoryProgressSpot, SObject)
public:
    int m_Index = 0;
    engine::ui::Sprite* m_Result = nullptr;
    engine::GameObject* m_On = nullptr;
    engine::GameObject* m_Off = nullptr;

    void UpdateUI(int index);
    bool IsOn() const { return m_On && m_On->activeSelf(); }
    const std::string& ResultName() const { return m_ResultName; }
    void DisposeObject() override { m_Index = 0; }

private:
    std::string m_ResultName;
};

class UIStoryProgress : public SLayer {
    ENGINE_COMPONENT(UIStoryProgress, SLayer)
public:
    enum class kNOTIFY { UpdateProgress = 0 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, UpdateProgress)
    static constexpr int kBAR_WIDTH = 652;
    static constexpr int kBAR_HEIGHT = 24;

    engine::ui::Sprite* m_Bar = nullptr;
    engine::Transform* m_ParentOfSpot = nullptr;
    // The marks now borrowed from the pool; DisposeObject gives them back. A mark's x is its story
    // line order times kBAR_WIDTH, so an order of 0.5 lands at 326.
    std::vector<UIStoryProgressSpot*> m_List;

    void Initialization() override;
    void Show() override;
    void Notify(EnumValue value) override;
    void DisposeObject() override;
    void UpdateProgress();
};
