#pragma once
// The daily rewarded-ad button: available (its marker on, the reward text), counting down to the next ad
// ("MM:SS"), or spent for the day. A watched ad is reported to the server, which grants the reward.
#include "game/frame/s_object.h"

namespace engine::ui {
class Label;
}

class UIRewardedAd : public SObject {
    ENGINE_COMPONENT(UIRewardedAd, SObject)
public:
    static constexpr int kTEXT_REWARD = 1034;
    static constexpr int kTEXT_NO_AD = 7507;

    engine::ui::Label* m_LabelOfAds = nullptr;
    engine::GameObject* m_RootOfAdAlarm = nullptr;
    double m_RemainAdDT = 0;
    float m_Tick = 0;
    bool m_IsCheckAdDT = false;

    void UpdateRewardedAd();
    void OnTouch();
    // True from the touch until the ad's outcome (and the server's answer) came back.
    bool IsWaiting() const { return m_IsWaiting; }
    void DisposeObject() override;

protected:
    void onEnable() override;
    void update() override;

private:
    void ShowTime();
    bool IsExhausted() const;
    bool m_IsWaiting = false;
};
