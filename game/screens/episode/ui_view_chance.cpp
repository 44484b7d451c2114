/*
 * Builds the whole list once in Initialization, from rows that EpisodeRules supplies and slots
 * borrowed from two pools. Rows are stacked downwards by their own heights and remembered in
 * m_ListOfRow, which DisposeObject uses to give them back.
 */
#include "game/screens/episode/ui_view_chance.h"

#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch_area.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/screens/episode/episode_rules.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/tables/constants.h"

// A slot without a touch box counts as 0 high, so it takes up no room in the stack.
float UIViewChanceBaseSlot::Height() const {
    return m_Box ? m_Box->box().height : 0;
}

void UIViewChance::Initialization() {
    SLayer::Initialization();
    PoolManager* pools = PoolManager::Instance();
    pools->Create<UIViewChanceTitle>(Constants::kPATH_UI_VIEW_CHANCE_TITLE, 1);
    pools->Create<UIViewChanceElementSlot>(Constants::kPATH_UI_VIEW_CHANCE_ELEMENT_SLOT, 3);
    float y = 0;
    for (const EpisodeRules::ChanceRow& row : EpisodeRules::ChanceRows()) {
        UIViewChanceBaseSlot* slot = nullptr;
        if (row.m_Kind == EpisodeRules::ChanceRow::kKIND::Title) {
            auto* title = pools->Pop<UIViewChanceTitle>(m_ParentOfRow);
            if (title && title->m_LabelOfName)
                title->m_LabelOfName->setText(row.m_Name);
            slot = title;
        } else {
            auto* element = pools->Pop<UIViewChanceElementSlot>(m_ParentOfRow);
            if (element) {
                if (element->m_LabelOfName)
                    element->m_LabelOfName->setText(row.m_Name);
                if (element->m_LabelOfQty)
                    element->m_LabelOfQty->setText(row.m_Qty);
                if (element->m_LabelOfProb)
                    element->m_LabelOfProb->setText(row.m_Prob);
            }
            slot = element;
        }
        // When a pool yields no slot the list ends here, with the rows placed so far kept.
        if (!slot)
            break;
        slot->Show();
        const float height = slot->Height();
        // A slot is positioned by its centre while y tracks the top edge: heights 60 and 40 give
        // centres -30 and -80, and y ends at -100.
        slot->CacheTransform().setLocalPosition({0, y - height / 2, 0});
        y -= height;
        m_ListOfRow.push_back(slot);
    }
    // Done after the loop, so that the view is reset against the full list.
    if (m_ScrollView)
        m_ScrollView->resetPosition();
}

void UIViewChance::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    GameManager::Instance()->Pop(this);
}

void UIViewChance::DisposeObject() {
    PoolManager* pools = PoolManager::Instance();
    for (UIViewChanceBaseSlot* row : m_ListOfRow) {
        // The list holds base pointers, so the exact type decides which pool a row returns to; a
        // new slot kind needs its own branch here.
        if (row->isExactly<UIViewChanceTitle>())
            pools->Push<UIViewChanceTitle>({row});
        else
            pools->Push<UIViewChanceElementSlot>({row});
    }
    m_ListOfRow.clear();
    SLayer::DisposeObject();
}
