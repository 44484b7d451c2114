/*
 * Fills the stage with one row's characters and reports when their entrances are over. UpdateUI
 * stores the callback, disposes the old slots, takes a fresh one per record and starts
 * UpdateWatch, which polls the slots each frame. A shown row ends either through that routine or
 * through FinishDirection, which stops the routine first. m_List is the state they share, and
 * DisposeSlots empties it.
 */
#include "game/stage/character/ui_base_character.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/stage/script/ui_script.h"

void UIBaseCharacter::Initialization() {
    UIBaseVNLayer::Initialization();
    PoolManager* pools = PoolManager::Instance();
    if (pools && !pools->HasKey<UIBaseCharacterSlot>() && m_SlotTemplate)
        pools->Create<UIBaseCharacterSlot>(m_SlotTemplate, 1);
}

void UIBaseCharacter::UpdateUI(const std::vector<VNCharacterData>& list, int nameCode, Action endCallback) {
    // Stored before the empty check, because an empty row still has to run its callback.
    UpdateEndCallback(std::move(endCallback));
    if (list.empty()) {
        Hide();
        ExecuteEndCallback();
        return;
    }
    EnableDirection(true);
    DisposeSlots();
    Show();
    PoolManager* pools = PoolManager::Instance();
    for (const VNCharacterData& record : list) {
        UIBaseCharacterSlot* slot = pools ? pools->Pop<UIBaseCharacterSlot>(&CacheTransform()) : nullptr;
        if (!slot) {
            engine::logError("No character slot for character " + std::to_string(record.CODE));
            continue;
        }
        slot->UpdateUI(record);
        m_List.push_back(slot);
    }
    // Started after the slots have their records, so IsProgress already tells who has an effect;
    // with no slot at all the first check ends the row.
    StartRoutine(UpdateWatch());
}

engine::Routine UIBaseCharacter::UpdateWatch() {
    for (;;) {
        const bool running = std::any_of(m_List.begin(), m_List.end(),
                                         [](UIBaseCharacterSlot* slot) { return slot->IsProgress(); });
        if (!running)
            break;
        co_await engine::NextFrame{};
    }
    EnableDirection(false);
    m_Routine.reset();
    ExecuteEndCallback();
}

void UIBaseCharacter::FinishDirection() {
    if (!m_IsEnableDirection)
        return;
    // Without this the watch could see the finished slots and end the row a second time.
    StopRoutine();
    for (UIBaseCharacterSlot* slot : m_List)
        slot->FinishDirection();
    EnableDirection(false);
    ExecuteEndCallback();
}

void UIBaseCharacter::DisposeSlots() {
    // The member list is emptied before the slots are disposed, so m_List holds no slot that is
    // already back in the pool.
    std::vector<UIBaseCharacterSlot*> slots = std::move(m_List);
    m_List.clear();
    for (UIBaseCharacterSlot* slot : slots)
        slot->DisposeObject();
    engine::Resources::unloadUnused();
}

void UIBaseCharacter::Hide() {
    UIBaseVNLayer::Hide();
    DisposeSlots();
}

void UIBaseCharacter::DisposeObject() {
    DisposeSlots();
    m_EndCallback = nullptr;
    SLayer::DisposeObject();
}

void UICharacter::UpdateUI(const std::vector<VNCharacterData>& list, int nameCode, Action endCallback) {
    // The base runs first, so the characters are in place when the script layer is told.
    UIBaseCharacter::UpdateUI(list, nameCode, std::move(endCallback));
    const bool hasChar6 = std::any_of(list.begin(), list.end(), [](const VNCharacterData& record) {
        return record.CODE == static_cast<int>(kCHARACTER::Char6);
    });
    if (hasChar6 && GameManager::HasInstance())
        GameManager::Instance()->Notify<UIScript>(UIScript::kNOTIFY::UpdateChar6Position);
}
