/*
 * Manages the illustration slots of one story row. UpdateUI matches records to slots by image
 * name, takes further slots from the pool, and starts a watch routine that clears out old slots
 * and waits for the effects. The direction flag is up for that time, and the end callback runs
 * when the watch ends, when FinishDirection cuts it short, or at once for an empty list.
 */
#include "game/stage/illust/ui_illust.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/panel.h"
#include "game/frame/pool_manager.h"
#include "game/stage/illust/ui_base_illust_slot.h"

// The pool is shared by type, so it is created only if no one has made it yet, and only with a
// template name.
void UIIllust::Initialization() {
    UIBaseIllust::Initialization();
    if (PoolManager::HasInstance() && !m_SlotTemplate.empty() &&
        !PoolManager::Instance()->HasKey<UIIllustSlot>())
        PoolManager::Instance()->Create<UIIllustSlot>(m_SlotTemplate, 1);
}

void UIIllust::DisposeSlots() {
    // The list is emptied before the slots are disposed, so m_List never holds a slot that is
    // already back in the pool.
    std::vector<UIBaseIllustSlot*> slots = std::move(m_List);
    m_List.clear();
    for (UIBaseIllustSlot* slot : slots)
        slot->DisposeObject();
}

void UIIllust::UpdateUI(int dataIndex, const std::vector<VNIllustData>& list, Action endCallback) {
    UpdateEndCallback(std::move(endCallback));
    StopRoutine();
    if (list.empty()) {
        // Calls the base version on purpose: this class's own Hide would leave a video showing.
        UIBaseIllust::Hide();
        DisposeSlots();
        EnableDirection(false);
        ExecuteEndCallback();
        return;
    }
    EnableDirection(true);
    Show();
    std::string videoName;
    for (const VNIllustData& data : list) {
        if (data.TYPE == VNIllustData::kTYPE::Video)
            videoName = data.IMAGE_NAME;
        // A match restarts the effect on the slot already showing that image. Two records with one
        // image therefore share a slot, and the later one wins.
        auto found = std::find_if(m_List.begin(), m_List.end(), [&data](UIBaseIllustSlot* slot) {
            return slot->HasData() && slot->Data().IMAGE_NAME == data.IMAGE_NAME;
        });
        UIBaseIllustSlot* slot = found == m_List.end() ? nullptr : *found;
        if (!slot) {
            slot = PoolManager::HasInstance() ? PoolManager::Instance()->Pop<UIIllustSlot>(&CacheTransform())
                                              : nullptr;
            if (!slot)
                continue;
            slot->DataIndex = dataIndex;
            // Depth follows the list size before the slot is added, so a first slot gets
            // kBASE_DEPTH and a fourth kBASE_DEPTH + 3, in front of the earlier ones.
            if (slot->m_Panel)
                slot->m_Panel->setDepth(static_cast<int>(m_List.size()) + kBASE_DEPTH);
            m_List.push_back(slot);
        }
        slot->UpdateUI(data);
    }
    StartRoutine(UpdateWatch(dataIndex, std::move(videoName)));
}

engine::Routine UIIllust::UpdateWatch(int dataIndex, std::string videoName) {
    // A single slot has nothing to replace, so the delay is skipped.
    if (m_List.size() > 1) {
        co_await engine::Wait(kREMOVE_DELAY);
        co_await engine::EndOfFrame{};
        std::vector<UIBaseIllustSlot*> keep;
        std::vector<UIBaseIllustSlot*> drop;
        for (UIBaseIllustSlot* slot : m_List) {
            const bool old = slot->DataIndex != dataIndex && slot->Data().IMAGE_NAME != videoName;
            (old ? drop : keep).push_back(slot);
        }
        m_List = std::move(keep);
        for (UIBaseIllustSlot* slot : drop)
            slot->DisposeObject();
    }
    while (
        std::any_of(m_List.begin(), m_List.end(), [](UIBaseIllustSlot* slot) { return slot->IsProgress(); }))
        co_await engine::NextFrame{};
    EnableDirection(false);
    // Dropped before the callback, which may start the next row and store a new routine here.
    m_Routine.reset();
    ExecuteEndCallback();
}

void UIIllust::FinishDirection() {
    // Without this check a second tap would run the end callback path again.
    if (!m_IsEnableDirection)
        return;
    StopRoutine();
    for (UIBaseIllustSlot* slot : m_List)
        slot->FinishDirection();
    EnableDirection(false);
    ExecuteEndCallback();
}

void UIIllust::Hide() {
    const bool holdsVideo = std::any_of(m_List.begin(), m_List.end(), [](UIBaseIllustSlot* slot) {
        return slot->Data().TYPE == VNIllustData::kTYPE::Video;
    });
    if (!holdsVideo)
        UIBaseIllust::Hide();
}

void UIIllust::DisposeObject() {
    StopRoutine();
    DisposeSlots();
    // Dropped without being run.
    m_EndCallback = nullptr;
}
