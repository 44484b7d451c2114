#pragma once
// The missions panel of the lobby strip: one timed mission at a time. The player starts the current
// mission, waits for it (or shortens it with an ad or with gems) and collects its reward; before the start
// the mission can be exchanged in UIMissionChange. Every time shown comes from the server clock.
#include "engine/core/event.h"
#include "game/frame/s_layer.h"
#include "game/screens/mission/mission_rules.h"
#include "game/tables/constants.h"

namespace engine::ui {
class Label;
class Sprite;
class TextureWidget;
}  // namespace engine::ui

class UIMission : public SLayer {
    ENGINE_COMPONENT(UIMission, SLayer)
public:
    using kSTATE = MissionRules::kSTATE;
    enum class kNOTIFY { Change = 0, Refresh = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Change, Refresh)

    static constexpr int kLOCATION_MAX_HEIGHT = 128;
    static constexpr int kTEXT_CONFIRM = 1000;
    static constexpr int kTEXT_START = 1500;
    static constexpr int kTEXT_IN_PROGRESS = 1501;
    static constexpr int kTEXT_AD_READY = 1502;
    static constexpr int kTEXT_ASK_CASH = 1504;
    static constexpr int kTEXT_READY = 1505;
    static constexpr int kTEXT_AD_FAILED = 7507;

    kSTATE m_State = kSTATE::Prepare;
    double m_RemainMissionTime = 0;
    float m_RemainAdTime = 0;
    int m_MissionTime = 0;
    float m_SecondTick = 0;
    float m_TenthTick = 0;

    engine::GameObject* m_ToolLeft = nullptr;
    engine::GameObject* m_ToolRight = nullptr;
    engine::GameObject* m_Flash = nullptr;
    engine::ui::TextureWidget* m_Location = nullptr;
    engine::ui::Sprite* m_Gauge = nullptr;
    engine::ui::Label* m_LabelOfState = nullptr;
    engine::ui::Label* m_LabelOfRemainTime = nullptr;
    engine::ui::Label* m_LabelOfConfirm = nullptr;
    engine::ui::Label* m_LabelOfReductionPrice = nullptr;
    engine::ui::Label* m_LabelOfAdTime = nullptr;
    engine::GameObject* m_RootOfChange = nullptr;
    engine::GameObject* m_RootOfConfirm = nullptr;
    engine::GameObject* m_RootOfReduction = nullptr;

    void Initialization() override;
    void Notify(EnumValue value) override;
    void CheckState();
    void OnTouchChange();
    void OnTouchReductionWithAd();
    void OnTouchReductionWithCash();
    void OnTouchConfirm();
    void DisposeObject() override;

protected:
    void update() override;

private:
    void DrawMissionInfo();
    void DrawPrepare();
    void DrawInProgress();
    void DrawFinish();
    void DrawRemainTime();
    void DrawAdTime();
    std::string MissionName() const;
    void Reduce(bool isAd);

    engine::Subscription m_FocusSubscription;
};
