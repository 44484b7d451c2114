/*
 * Fills a scrolled grid with pooled slots, one for each age, and reports the touched age through a
 * callback shared by them. A touch runs the caller's callback first and then pops the picker.
 * Disposal clears the slots and returns them to the pool, so UpdateUI is meant to run once per
 * opening: it appends to the list without emptying it.
 */
#include "game/screens/privacy/ui_age_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/tables/constants.h"

void UIAgeSlot::UpdateUI(int age, std::function<void(int)> callback) {
    m_Age = age;
    m_Callback = std::move(callback);
    // The grid sorts by name: zero-padded ages keep their order.
    std::string name = std::to_string(age);
    // Age 7 becomes "007"; unpadded, "10" would sort before "2". Ages must stay within three
    // digits, or the unsigned padding count wraps round.
    gameObject().setName(std::string(3 - name.size(), '0') + name);
    if (m_LabelOfAge)
        m_LabelOfAge->setText(std::to_string(age));
    Show();
}

void UIAgeSlot::OnTouch() {
    // The copy keeps the function alive if the call leads to DisposeObject, which clears the
    // member.
    auto callback = m_Callback;
    if (callback)
        callback(m_Age);
}

void UIAgeSlot::DisposeObject() {
    m_Callback = nullptr;
    m_Age = 0;
}

void UIAgePopup::Initialization() {
    SLayer::Initialization();
    PoolManager* pools = PoolManager::Instance();
    if (!pools->HasKey<UIAgeSlot>())
        pools->Create<UIAgeSlot>(Constants::kPATH_UI_AGE_SLOT, 1);
}

float UIAgePopup::ScrollAmount(int age) {
    // Age 25 gives 0.24, and 0 or less gives the default.
    return age > 0 ? static_cast<float>(age - 1) / 100.0f : kNO_AGE_SCROLL;
}

void UIAgePopup::UpdateUI(std::function<void(int)> callback, int age) {
    engine::Weak<UIAgePopup> self(this);
    auto chosen = [self, callback](int value) {
        if (callback)
            callback(value);
        // The caller's callback may already have destroyed the popup, hence the weak reference.
        if (UIAgePopup* popup = self.get())
            GameManager::Instance()->Pop(popup);
    };
    PoolManager* pools = PoolManager::Instance();
    for (int value = 1; value <= kMAX_AGE; ++value) {
        auto* slot = pools->Pop<UIAgeSlot>(m_GridOfAge ? &m_GridOfAge->transform() : nullptr);
        if (!slot)
            break;
        slot->UpdateUI(value, chosen);
        m_ListOfAgeSlot.push_back(slot);
    }
    if (m_GridOfAge)
        m_GridOfAge->reposition();
    if (m_ScrollViewOfAge) {
        // Scrolling comes after the grid is laid out, since the amount is a share of the content's
        // height.
        m_ScrollViewOfAge->resetPosition();
        m_ScrollViewOfAge->setDragAmount(0.0f, ScrollAmount(age));
    }
}

void UIAgePopup::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    GameManager::Instance()->Pop(this);
}

void UIAgePopup::DisposeObject() {
    std::vector<SObject*> slots;
    for (UIAgeSlot* slot : m_ListOfAgeSlot) {
        slot->DisposeObject();
        slots.push_back(slot);
    }
    m_ListOfAgeSlot.clear();
    if (!slots.empty())
        PoolManager::Instance()->Push<UIAgeSlot>(slots);
    SLayer::DisposeObject();
}
