/*
 * Builds the log screen from a table that all instances share and that outlives them. Lines arrive
 * through AddLog while the episode plays; Initialization turns the entries into pooled slots, and
 * DisposeObject gives the slots back.
 */
#include "game/stage/script/ui_log.h"

#include "engine/core/game_object.h"
#include "engine/ui/scroll_view.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/stage/script/ui_log_slot.h"
#include "game/stage/vn_stage_sound.h"

engine::OrderedMap<int, VNScriptData>& UILog::Table() {
    static engine::OrderedMap<int, VNScriptData> table;
    return table;
}

void UILog::AddLog(int index, const VNScriptData& data) {
    if (!Table().contains(index))
        Table().insertOrAssign(index, data);
}

void UILog::Initialization() {
    SLayer::Initialization();
    PoolManager* pools = PoolManager::Instance();
    if (!pools)
        return;
    if (!pools->HasKey<UILogSlot>())
        pools->Create<UILogSlot>(kSLOT_TEMPLATE, 1);
    engine::Transform* parent = m_Content ? &m_Content->transform() : &CacheTransform();
    int height = 0;
    for (const auto& [index, data] : Table()) {
        UILogSlot* slot = pools->Pop<UILogSlot>(parent);
        if (!slot)
            break;
        // UpdateUI comes first because it computes the Height() that places the next slot: heights
        // of 90 and 120 put the first three slots at y 0, -90 and -210.
        slot->UpdateUI(index, data);
        slot->CacheTransform().setLocalPosition({0, static_cast<float>(-height), 0});
        m_List.push_back(slot);
        height += slot->Height();
    }
    if (m_ScrollView)
        m_ScrollView->resetPosition();
}

void UILog::OnEscapeEvent() {
    VNStageSound::PlayEffect(VNStageSound::kCANCEL);
    if (GameManager::HasInstance())
        GameManager::Instance()->Pop(this);
}

void UILog::DisposeObject() {
    // The pool takes SObject pointers, hence the copy of the list.
    std::vector<SObject*> slots(m_List.begin(), m_List.end());
    m_List.clear();
    if (PoolManager::HasInstance())
        PoolManager::Instance()->Push<UILogSlot>(slots);
    SLayer::DisposeObject();
}
