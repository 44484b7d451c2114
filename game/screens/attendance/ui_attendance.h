#pragma once
// The attendance popup of the lobby's arrival queue: once a local day a character greets the player and
// offers the day's reward, doubled after a rewarded ad. Closing it, by either path, lets the lobby go on
// with its review prompt and the next arrival.
#include <optional>

#include "game/frame/s_layer.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class TextureWidget;
}  // namespace engine::ui

class UIAttendance : public SLayer {
    ENGINE_COMPONENT(UIAttendance, SLayer)
public:
    static constexpr int kTEXT_AD = 1034;
    static constexpr int kTEXT_AD_FAILED = 7507;

    engine::GameObject* m_Root = nullptr;
    engine::ui::TextureWidget* m_Character = nullptr;
    engine::ui::Label* m_LabelOfComment = nullptr;
    engine::ui::Label* m_LabelOfReward = nullptr;
    engine::ui::Label* m_LabelOfAd = nullptr;
    std::optional<AttendanceData> m_Data;

    void Initialization() override;
    void OnTouchConfirm();
    void OnTouchAd();
    void OnEscapeEvent() override {}  // the day's reward is taken, not dismissed
    void DisposeObject() override;

protected:
    void update() override;

private:
    void Claim(bool isAd);
    void Close();
    bool m_IsCloseAtOnce = false;
};
