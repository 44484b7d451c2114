/*
 * Shows the languages as pooled slots and applies the chosen one by restarting the game.
 * Initialization takes a slot per language and gives each a callback into the popup; a touch runs
 * SelectLanguage, which moves the mark and stores the choice. Nothing changes outside the popup
 * until OnTouchConfirm. DisposeObject clears the slots and gives them back to the pool, so a slot
 * must be set up again through UpdateUI before reuse.
 */
#include "game/screens/setting/ui_language_popup.h"

#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/setting/ui_setting.h"
#include "game/services/backend_manager.h"
#include "game/services/event_log.h"
#include "game/tables/constants.h"
#include "game/tables/localization_settings.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

// Slot.

void UILanguageSlot::UpdateUI(bool isCurrent, const std::string& language,
                              std::function<void(const std::string&)> callback) {
    m_IsCurrent = isCurrent;
    m_Language = language;
    m_Callback = std::move(callback);
    m_IsSelect = isCurrent;
    Show();
    if (m_LabelOfLanguage)
        m_LabelOfLanguage->setText(
            TextManager::Instance()->GetBundleText(LocalizationSettings::GetLanguageTextCode(language)));
    // The grid sorts by name: the language in use comes first.
    gameObject().setName(isCurrent ? "0" : "1");
    UpdateStatus();
}

void UILanguageSlot::IsSelected(bool value) {
    if (value == m_IsSelect || (m_IsCurrent && value))
        return;
    m_IsSelect = value;
    UpdateStatus();
}

void UILanguageSlot::UpdateStatus() {
    if (m_SpriteOfBtnBG)
        m_SpriteOfBtnBG->setSpriteName(m_IsSelect ? kSPRITE_SELECTED : kSPRITE_NOT_SELECTED);
    if (m_LabelOfLanguage)
        m_LabelOfLanguage->setColor(m_ColorOfToggle[m_IsSelect ? 0 : 1]);
}

void UILanguageSlot::OnTouchLanguage() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (!m_IsCurrent && m_Callback)
        m_Callback(m_Language);
}

// Dropping the callback leaves a pooled slot with no link to the popup that used it.
void UILanguageSlot::DisposeObject() {
    m_IsSelect = false;
    m_IsCurrent = false;
    m_Callback = nullptr;
}

// Popup.

void UILanguagePopup::Initialization() {
    SLayer::Initialization();
    PoolManager* pools = PoolManager::Instance();
    // The pool is created on the first opening and found again on later ones.
    if (!pools->HasKey<UILanguageSlot>())
        pools->Create<UILanguageSlot>(Constants::kPATH_UI_LANGUAGE_SLOT, 1);
    LocalizationSettings* languages = LocalizationSettings::Instance();
    m_CurrentSystemLanguage = languages->GetCurrentLanguage();
    m_SelectSystemLanguage = m_CurrentSystemLanguage;
    std::vector<std::string> names;
    for (const LocalizationData& entry : languages->GetLanguageDataList())
        names.push_back(entry.m_Language);
    for (const UnknownLanguageData& entry : languages->GetUnknownLanguageDataList())
        names.emplace_back(engine::enumName(entry.m_Language));
    // The slots store this callback, so it holds the popup weakly: a touch that arrives after the
    // popup is gone does nothing.
    engine::Weak<UILanguagePopup> self(this);
    auto select = [self](const std::string& language) {
        if (UILanguagePopup* popup = self.get())
            popup->SelectLanguage(language);
    };
    for (const std::string& name : names) {
        auto* slot = pools->Pop<UILanguageSlot>(m_GridOfLanguage ? &m_GridOfLanguage->transform() : nullptr);
        if (!slot)
            break;
        slot->UpdateUI(name == m_CurrentSystemLanguage, name, select);
        m_ListOfBtnLanguageSlot.push_back(slot);
    }
    // Runs after the loop because sorting needs all slots in place and named. The scroll position
    // is reset once they are laid out.
    if (m_GridOfLanguage)
        m_GridOfLanguage->reposition();
    if (m_ScrollViewOfLanguage)
        m_ScrollViewOfLanguage->resetPosition();
}

// One pass both sets and clears the marks. With English in use, touching Korean marks Korean,
// unmarks English and stores "Korean" for the confirm button.
void UILanguagePopup::SelectLanguage(const std::string& language) {
    for (UILanguageSlot* slot : m_ListOfBtnLanguageSlot) {
        if (slot->Language() == language) {
            if (!slot->IsSelected() && !slot->m_IsCurrent)
                slot->IsSelected(true);
            m_SelectSystemLanguage = language;
        } else if (slot->IsSelected()) {
            slot->m_IsSelect = false;
            slot->UpdateStatus();
        }
    }
}

void UILanguagePopup::OnTouchConfirm() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    if (m_SelectSystemLanguage == m_CurrentSystemLanguage)
        return;
    LocalizationSettings* languages = LocalizationSettings::Instance();
    BackendManager* backend = BackendManager::Instance();
    // Push goes off while the old language is still set, so that the old topics are the ones left.
    // It comes back with the saved PUSH setting, which keeps it off for a player who had it off.
    backend->SetPushable(false);
    languages->SetLanguage(m_SelectSystemLanguage);
    std::vector<std::string> all;
    for (const LocalizationData& entry : languages->GetLanguageDataList())
        all.push_back(entry.m_Language);
    // The push topics are named after the language: the new subscription takes the new one.
    BackendManager::SetPushLanguages(all, languages->GetCurrentLanguage());
    backend->SetPushable(DataManager::Instance().GetSettingData().PUSH);
    EventLog::Instance().Emit({"language-changed", 0, {{"language", languages->GetCurrentLanguage()}}});
    UISetting::RestartGame();
}

// Closes without applying, so an unconfirmed choice is dropped.
void UILanguagePopup::OnEscapeEvent() {
    GameManager::Instance()->Pop(this);
}

void UILanguagePopup::DisposeObject() {
    std::vector<SObject*> slots;
    for (UILanguageSlot* slot : m_ListOfBtnLanguageSlot) {
        slot->DisposeObject();
        slots.push_back(slot);
    }
    if (!slots.empty())
        PoolManager::Instance()->Push<UILanguageSlot>(slots);
    // Emptying the list keeps a second call from pushing the same slots into the pool twice.
    m_ListOfBtnLanguageSlot.clear();
    SLayer::DisposeObject();
}
