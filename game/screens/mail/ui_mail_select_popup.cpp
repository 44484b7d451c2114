/*
 * Lets the player pick a set number of rewards from a choice box. UpdateUI finds the item's row
 * and draws its candidates as selectable reward slots, whose touches come back to OnTouchSlot for
 * the limit check. Confirming stores the picks under the mail's id in PendingChoices, from which
 * UIMailPopup sends them. That popup's routine waits for this one to disappear, so confirming,
 * escaping and a failed lookup all end in Close.
 */
#include "game/screens/mail/ui_mail_select_popup.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_toast.h"
#include "game/frame/util_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/mail/mail_rules.h"
#include "game/screens/mail/ui_mail_popup.h"
#include "game/tables/k_bundle.h"
#include "game/tables/table_manager.h"
#include "game/tables/table_parse.h"
#include "game/tables/text_manager.h"

void UIMailSelectPopup::Initialization() {
    SLayer::Initialization();
    m_Table = UtilManager::Instance()->ParseToBundleJson<SelectItemData>(kBUNDLE::Scripts,
                                                                         TableManager::kPATH_SELECTITEM);
}

void UIMailSelectPopup::UpdateUI(std::int64_t mailId, int itemCode) {
    m_MailId = mailId;
    m_Row.reset();
    // The loop does not stop at a match, so the last of several rows with the same INDEX is used.
    for (const SelectItemData& row : m_Table)
        if (row.INDEX == itemCode)
            m_Row = row;
    // No cancel is sent in this case, so the waiting routine goes on to the next box without picks
    // for this one.
    if (!m_Row) {
        engine::logWarning("No choice box row for item " + std::to_string(itemCode));
        Close();
        return;
    }
    TextManager* texts = TextManager::Instance();
    if (m_LabelOfTitle)
        m_LabelOfTitle->setText(texts->GetBundleText(itemCode));
    if (m_LabelOfMessage)
        m_LabelOfMessage->setText(texts->GetBundleText(m_Row->DESC_STRING));
    PoolManager* pools = PoolManager::Instance();
    int index = 0;
    for (const SelectRewardData& candidate : m_Row->REWARD_LIST) {
        auto* slot = pools->Pop<UIMailRewardSlot>(m_Grid ? &m_Grid->transform() : nullptr);
        if (!slot)
            break;
        slot->CacheGameObject().setName("Candidate_" + std::to_string(index++));
        const ItemQtyData item{candidate.ITEM_CODE, candidate.QTY, 0};
        if (candidate.TYPE == SelectRewardData::kTYPE::Favor)
            slot->UpdateFavor(item, true);
        else
            slot->UpdateUI(item, false, true);
        // The handler is stored in a pooled slot, so it refers to the popup weakly instead of
        // relying on the popup's lifetime.
        engine::Weak<UIMailSelectPopup> self(this);
        slot->m_OnSelect = [self](UIMailRewardSlot* touched) {
            if (UIMailSelectPopup* popup = self.get())
                popup->OnTouchSlot(touched);
        };
        m_ListSlot.push_back(slot);
    }
    if (m_Grid)
        m_Grid->reposition();
}

int UIMailSelectPopup::SelectedCount() const {
    int count = 0;
    for (const UIMailRewardSlot* slot : m_ListSlot)
        count += slot->IsSelected() ? 1 : 0;
    return count;
}

bool UIMailSelectPopup::CheckResult(EnumValue value) {
    // With a SELECT_QTY of 2, one selected slot gives true and two give false. Without a row the
    // answer is false.
    if (EnumExtension::Parse<kNOTIFY>(value) == kNOTIFY::CanMoreSelect)
        return m_Row && SelectedCount() < m_Row->SELECT_QTY;
    return false;
}

void UIMailSelectPopup::OnTouchSlot(UIMailRewardSlot* slot) {
    if (!slot)
        return;
    // Deselecting comes before the limit check; otherwise a full selection could not be changed.
    if (slot->IsSelected()) {
        LobbyFeedback::PlayEffect(kSFX::CONFIRM);
        slot->SetSelected(false);
        return;
    }
    if (CheckResult(kNOTIFY::CanMoreSelect)) {
        LobbyFeedback::PlayEffect(kSFX::CONFIRM);
        slot->SetSelected(true);
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::LOCK);
    LobbyFeedback::ShowToast(kTEXT_NO_MORE);
}

void UIMailSelectPopup::OnTouch() {
    if (!m_Row)
        return;
    // Too few picks keep the popup open. OnTouchSlot already prevents too many, so passing this
    // test means exactly SELECT_QTY are selected.
    if (SelectedCount() < m_Row->SELECT_QTY) {
        LobbyFeedback::PlayEffect(kSFX::LOCK);
        // The toast names the count: its text is formatted before it shows.
        if (LobbyFeedback::s_ToastObserver)
            LobbyFeedback::s_ToastObserver(kTEXT_CHOOSE_COUNT);
        if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
            toast->Show(
                engine::format(TextManager::Instance()->GetBundleText(kTEXT_CHOOSE_COUNT), m_Row->SELECT_QTY),
                nullptr, 0);
        return;
    }
    // The picks must be stored before Close, because disposing the popup returns the slots and
    // clears their data and selection. Boxes from the same mail store under the same id.
    for (const UIMailRewardSlot* slot : m_ListSlot)
        if (slot->IsSelected())
            MailRules::PendingChoices::Get().Add(m_MailId, slot->GetData());
    Close();
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
}

void UIMailSelectPopup::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    // The cancel has to go out before Close: the waiting routine would otherwise see the popup
    // gone, take it as confirmed and carry on to the request.
    GameManager::Instance()->Notify<UIMailPopup>(UIMailPopup::kNOTIFY::Cancel);
    Close();
}

void UIMailSelectPopup::Close() {
    GameManager::Instance()->Pop(this);
}

void UIMailSelectPopup::DisposeObject() {
    UIMailRewardSlot::ReturnAll(m_ListSlot);
    m_Row.reset();
    SLayer::DisposeObject();
}

// Returns a copy, empty when nothing was picked for the mail. Using find keeps the lookup from
// adding an entry, which would later be sent as a selection.
std::vector<ItemQtyData> UIMailSelectPopup::GetSelectedItems(std::int64_t mailId) {
    const auto& all = MailRules::PendingChoices::Get().All();
    auto it = all.find(mailId);
    return it == all.end() ? std::vector<ItemQtyData>{} : it->second;
}

// Drops the picks of every mail, not just one; UIMailPopup calls it at the start of each round of
// choosing.
void UIMailSelectPopup::Clear() {
    MailRules::PendingChoices::Get().Clear();
}
