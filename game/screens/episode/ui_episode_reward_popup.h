#pragma once
// The reward of a cleared main episode: collect it, or watch an advertisement for the larger one. The
// confirm button appears after two seconds.
#include <deque>

#include "game/frame/s_layer.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
}

class UIEpisodeRewardPopup : public SLayer {
    ENGINE_COMPONENT(UIEpisodeRewardPopup, SLayer)
public:
    static constexpr float kSHOW_CONFIRM_BUTTON_DELAY = 2.0f;
    static constexpr int kTEXT_TITLE = 2057;
    static constexpr int kTEXT_AD = 2059;
    static constexpr int kTEXT_CONFIRM = 2060;
    static constexpr int kTEXT_AD_FAILED = 7507;

    engine::ui::Label* m_LabelOfTitle = nullptr;
    engine::ui::Label* m_LabelOfAd = nullptr;
    engine::GameObject* m_RootOfConfirm = nullptr;
    engine::ui::Label* m_LabelOfConfirm = nullptr;

    void Initialization() override;
    void OnTouchConfirm();
    void OnTouchAd();
    void OnEscapeEvent() override {}
    void DisposeObject() override;

protected:
    void update() override;

private:
    void Close();
    // Closes, then announces what was granted in the item popup.
    void CloseWithReward(const std::deque<ItemQtyData>& items);
    float m_Timer = -1;  // < 0: stopped
};
