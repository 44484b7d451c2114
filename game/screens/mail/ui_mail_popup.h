#pragma once
// One mail (title, message, expiry, rewards) or the aggregate of every obtainable mail. Its button collects
// what there is to collect (first asking for the picks of every choice box among the rewards), or deletes a
// finished mail.
#include <optional>
#include <vector>

#include "engine/core/routine.h"
#include "game/frame/action.h"
#include "game/frame/s_layer.h"
#include "game/tables/constants.h"
#include "game/user/user_data.h"

namespace engine::ui {
class Grid;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine::ui

class UIMailRewardSlot : public SObject {
    ENGINE_COMPONENT(UIMailRewardSlot, SObject)
public:
    static constexpr int kMAX_CELL_SIZE = 50;

    engine::ui::Sprite* m_SpriteOfIcon = nullptr;
    engine::ui::Label* m_LabelOfQty = nullptr;
    engine::GameObject* m_RootOfDisable = nullptr;
    engine::GameObject* m_RootOfSelect = nullptr;
    // Called on a touch of a selectable slot (the choice popup decides).
    ActionOf<UIMailRewardSlot*> m_OnSelect;

    void UpdateUI(const ItemQtyData& data, bool isDisable, bool isSelectable);
    // A favor candidate: the character's face and the favor gained.
    void UpdateFavor(const ItemQtyData& data, bool isSelectable);
    void UpdateDisable(bool isDisable);
    void SetSelected(bool isSelected);
    bool IsSelected() const { return m_IsSelected; }
    const ItemQtyData& GetData() const { return m_Data; }
    void OnTouch();
    void DisposeObject() override;
    // Disposes every slot of `slots`, returns them to their pool and empties the list.
    static void ReturnAll(std::vector<UIMailRewardSlot*>& slots);

private:
    ItemQtyData m_Data;
    bool m_IsSelectable = false;
    bool m_IsSelected = false;
};

class UIMailPopup : public SLayer {
    ENGINE_COMPONENT(UIMailPopup, SLayer)
public:
    enum class kNOTIFY { Cancel = 0 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Cancel)

    static constexpr int kPIVOT_SORT_COUNT = 5;
    static constexpr const char* kPATH_REWARD_SLOT = Constants::kPATH_UI_MAIL_REWARD_SLOT;
    static constexpr int kTEXT_OBTAIN = 1017;
    static constexpr int kTEXT_DELETE = 1019;
    static constexpr int kTEXT_ALL_TITLE = 7002;
    static constexpr int kTEXT_ALL_MESSAGE = 7003;
    static constexpr int kTEXT_EXPIRY = 7043;
    static constexpr float kCELL_SIZE = 110;

    engine::ui::Label* m_LabelOfTitle = nullptr;
    engine::ui::Label* m_LabelOfMessage = nullptr;
    engine::ui::Label* m_LabelOfExpire = nullptr;
    engine::GameObject* m_RootOfReward = nullptr;
    engine::ui::Grid* m_Grid = nullptr;
    engine::ui::ScrollView* m_Scrollview = nullptr;
    engine::ui::Label* m_LabelOfButton = nullptr;
    std::vector<UIMailRewardSlot*> m_ListSlot;

    void Initialization() override;
    // The aggregate of these mails.
    void UpdateUI(const std::vector<MailData>& list);
    // One mail.
    void UpdateUI(const MailData& data);
    void OnTouch();
    // Draws the shown mail again from the record.
    void Refresh();
    void Notify(EnumValue value) override;
    void OnEscapeEvent() override;
    void DisposeObject() override;

    bool IsAggregate() const { return !m_Data.has_value(); }
    bool IsChoosing() const { return m_Choosing.running(); }
    bool HasSomethingToObtain() const;

private:
    void ReturnSlots();
    void Draw(const std::vector<ItemQtyData>& rewards, bool isDisable);
    void UpdateButton();
    engine::Routine UpdateChoice();
    void ReqObtain();
    void Close();

    std::optional<MailData> m_Data;
    std::vector<MailData> m_Aggregate;
    engine::RoutineHandle m_Choosing;
    bool m_IsCancelled = false;
    bool m_IsObtaining = false;
};
