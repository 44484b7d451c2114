#pragma once
// The exchange popup of the missions panel: another mission for an ad (after its cool-down) or for gems.
#include "game/frame/s_layer.h"

namespace engine::ui {
class Label;
}

class UIMissionChange : public SLayer {
    ENGINE_COMPONENT(UIMissionChange, SLayer)
public:
    static constexpr int kTEXT_AD_READY = 1031;
    static constexpr int kTEXT_AD_FAILED = 7507;

    double m_RemainAdTime = 0;
    float m_SecondTick = 0;
    engine::ui::Label* m_LabelOfPrice = nullptr;
    engine::ui::Label* m_LabelOfAd = nullptr;

    void Initialization() override;
    void OnTouchAd();
    void OnTouchCash();
    void Request(bool isAd);
    void OnEscapeEvent() override;

protected:
    void update() override;

private:
    void DrawAdTime();
};
