#pragma once
// The choice layer: one button per option with its price or unlock mark, the hint button and tip, the time
// limit, the replay's automatic choice, and the requests that buy an option or claim its rewards before the
// player follows it.
#include <functional>
#include <vector>

#include "engine/core/enum_names.h"
#include "game/stage/ui_base_layers.h"
#include "game/tables/table_records.h"

class UISelectSlot;

class UISelect : public UIBaseSelect {
    ENGINE_COMPONENT(UISelect, UIBaseSelect)
public:
    enum class kNOTIFY { TimeOut = 0, ShowHint = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, TimeOut, ShowHint)

    static constexpr float kSTART_POSITION_X = 30;
    static constexpr float kSTART_POSITION_Y = -100;
    static constexpr float kCELL_WIDTH = 70;
    static constexpr float kCELL_HEIGHT = 80;
    static constexpr int kPOOL_SIZE = 3;
    static constexpr const char* kPATH_SELECT_TIMER = "UI/Story/UISelectTimer";
    static constexpr const char* kPATH_CHARACTER_POPUP = "UI/Popup/UICharacterPopup";
    static constexpr const char* kPATH_ITEM_POPUP = "UI/Common/UIItemPopup";
    static constexpr const char* kPATH_FAVOR_EFFECT = "UI/Common/UIFavorEffect";
    // Shows one item reward of a taken option (the game installs its item popup here); unset, the item
    // popup template is pushed without it.
    static inline std::function<void(const ItemQtyData&)> s_ShowItemReward;
    // Shows one favor reward (character, favor) of a taken option; unset, the favor effect template is pushed
    // without it.
    static inline std::function<void(int characterIndex, int favor)> s_ShowFavorReward;

    // Set up by the template.
    std::string m_SlotTemplate;
    engine::GameObject* m_RootOfHint = nullptr;
    engine::GameObject* m_Tip = nullptr;
    float m_TipDisableTime = 3.0f;

    void Initialization() override;
    void UpdateUI(const std::vector<VNSelectData>& list, float timeLimit) override;
    virtual void ShowTimeLimit(float timeLimit);
    void Notify(EnumValue value) override;
    void FinishDirection() override { EnableDirection(false); }
    void Hide() override;
    void DisposeObject() override;
    void OnTouchHint();
    void ShowHint();
    void TimeOut();

    // Called by the buttons.
    void ClaimRewards(const VNSelectData& data);
    void TakeOption(const VNSelectData& data);

    const std::vector<UISelectSlot*>& Slots() const { return m_List; }

protected:
    engine::Routine UpdateTip();
    void StopTip();
    void ReturnSlots();

    std::vector<UISelectSlot*> m_List;
    engine::RoutineHandle m_TipRoutine;
};
