#pragma once
// A choice box among a mail's rewards: the player picks exactly SELECT_QTY of the box's candidates, which
// the collect request then sends. Backing out cancels the whole collect.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/frame/s_layer.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Grid;
class Label;
}  // namespace engine::ui

class UIMailRewardSlot;

class UIMailSelectPopup : public SLayer {
    ENGINE_COMPONENT(UIMailSelectPopup, SLayer)
public:
    enum class kNOTIFY { CanMoreSelect = 0 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, CanMoreSelect)

    static constexpr int kTEXT_CHOOSE_COUNT = 7006;
    static constexpr int kTEXT_NO_MORE = 7007;
    static constexpr float kCELL_SIZE = 120;

    engine::ui::Label* m_LabelOfTitle = nullptr;
    engine::ui::Label* m_LabelOfMessage = nullptr;
    engine::ui::Grid* m_Grid = nullptr;
    std::vector<UIMailRewardSlot*> m_ListSlot;
    std::int64_t m_MailId = 0;
    std::optional<SelectItemData> m_Row;
    std::vector<SelectItemData> m_Table;

    void Initialization() override;
    // The box row of `itemCode`; without one the popup closes at once.
    void UpdateUI(std::int64_t mailId, int itemCode);
    // Confirm.
    void OnTouch();
    void OnTouchSlot(UIMailRewardSlot* slot);
    bool CheckResult(EnumValue value) override;
    void OnEscapeEvent() override;
    void DisposeObject() override;

    int SelectedCount() const;
    // The pending picks of every mail (see MailRules::PendingChoices).
    static std::vector<ItemQtyData> GetSelectedItems(std::int64_t mailId);
    static void Clear();

private:
    void Close();
};
