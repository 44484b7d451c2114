/*
 * Shows one mail or the summed rewards of several, and carries out the button's action. Whether
 * m_Data holds a value decides between the two modes. Collecting runs as a routine that opens a
 * choice popup for each Select reward in turn and waits for it to close, while the picks gather in
 * the shared PendingChoices; one request then sends them together. A cancel during the choosing
 * ends the routine before that request. The pooled reward slot implemented here also serves the
 * choice popup for its candidates.
 */
#include "game/screens/mail/ui_mail_popup.h"

#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/util_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/lobby/lobby_links.h"
#include "game/screens/mail/mail_rules.h"
#include "game/screens/mail/ui_mail.h"
#include "game/screens/mail/ui_mail_select_popup.h"
#include "game/screens/notice/ui_item_popup.h"
#include "game/server/network_manager.h"
#include "game/services/event_log.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

// Reward slot.

void UIMailRewardSlot::UpdateUI(const ItemQtyData& data, bool isDisable, bool isSelectable) {
    m_Data = data;
    m_IsSelectable = isSelectable;
    Show();
    SetSelected(false);
    // DisposeObject leaves the disabled mark as it was, so a slot from the pool may still carry
    // it; both update methods therefore set it explicitly.
    UpdateDisable(isDisable);
    if (m_LabelOfQty)
        m_LabelOfQty->setText(std::string("x").append(std::to_string(data.QTY)));
    if (!m_SpriteOfIcon)
        return;
    // An item missing from the table hides only the icon; the slot stays in the grid with its
    // quantity.
    const bool isKnown = TableManager::Instance()->GetItemData(data.ITEM_CODE) != nullptr;
    m_SpriteOfIcon->gameObject().setActive(isKnown);
    if (isKnown) {
        m_SpriteOfIcon->setSpriteName({});  // another atlas may follow: no lookup of the old name
        SpriteManager::Instance()->UpdateItem(m_SpriteOfIcon, data.ITEM_CODE, false, kMAX_CELL_SIZE * 2);
    } else {
        engine::logWarning("Mail reward names an unknown item: " + std::to_string(data.ITEM_CODE));
    }
}

// ITEM_CODE selects a face chip here, so the item table is not consulted. A QTY of 10 reads "+10",
// where UpdateUI would write "x10".
void UIMailRewardSlot::UpdateFavor(const ItemQtyData& data, bool isSelectable) {
    m_Data = data;
    m_IsSelectable = isSelectable;
    Show();
    SetSelected(false);
    UpdateDisable(false);
    if (m_LabelOfQty)
        m_LabelOfQty->setText(std::string("+").append(std::to_string(data.QTY)));
    if (m_SpriteOfIcon) {
        m_SpriteOfIcon->gameObject().setActive(true);
        m_SpriteOfIcon->setSpriteName({});  // another atlas may follow: no lookup of the old name
        SpriteManager::Instance()->UpdateFaceChip(m_SpriteOfIcon, data.ITEM_CODE);
        SpriteManager::UpdateMaxSize(m_SpriteOfIcon, kMAX_CELL_SIZE * 2);
    }
}

void UIMailRewardSlot::UpdateDisable(bool isDisable) {
    if (m_RootOfDisable)
        m_RootOfDisable->setActive(isDisable);
}

void UIMailRewardSlot::SetSelected(bool isSelected) {
    m_IsSelected = isSelected;
    if (m_RootOfSelect)
        m_RootOfSelect->setActive(isSelected);
}

// Only reports the touch and leaves the selection alone, because the limit on picks spans all
// slots and is known to the receiver.
void UIMailRewardSlot::OnTouch() {
    if (m_IsSelectable && m_OnSelect)
        m_OnSelect(this);
}

void UIMailRewardSlot::DisposeObject() {
    m_Data = {};
    // Neither update method sets the handler, so one left here would follow the slot through the
    // pool into its next use.
    m_OnSelect = nullptr;
    m_IsSelectable = false;
    SetSelected(false);
}

// Mail popup.

namespace {
const MailData* FindMail(std::int64_t id) {
    return DataManager::Instance().GetMailData(id);
}
}  // namespace

void UIMailPopup::Initialization() {
    SLayer::Initialization();
    m_IsCancelled = false;
    m_IsObtaining = false;
}

void UIMailRewardSlot::ReturnAll(std::vector<UIMailRewardSlot*>& slots) {
    std::vector<SObject*> returned;
    for (UIMailRewardSlot* slot : slots) {
        slot->DisposeObject();
        returned.push_back(slot);
    }
    if (!returned.empty())
        PoolManager::Instance()->Push<UIMailRewardSlot>(returned);
    // The pointers must not be kept: the pool may hand the same slots to another popup on its next
    // Pop.
    slots.clear();
}

void UIMailPopup::ReturnSlots() {
    UIMailRewardSlot::ReturnAll(m_ListSlot);
}

void UIMailPopup::UpdateUI(const std::vector<MailData>& list) {
    // An empty m_Data is what switches the popup to aggregate mode. It has to be reset before
    // Draw, whose UpdateButton reads the mode.
    m_Data.reset();
    m_Aggregate = list;
    TextManager* texts = TextManager::Instance();
    if (m_LabelOfTitle)
        m_LabelOfTitle->setText(texts->GetBundleText(kTEXT_ALL_TITLE));
    if (m_LabelOfMessage)
        m_LabelOfMessage->setText(texts->GetBundleText(kTEXT_ALL_MESSAGE));
    if (m_LabelOfExpire)
        m_LabelOfExpire->setText("");
    // The drawn slots are sums and no longer tell which mail a reward belongs to; m_Aggregate
    // keeps the mails themselves for UpdateChoice.
    Draw(MailRules::SumRewards(list), false);
}

void UIMailPopup::UpdateUI(const MailData& data) {
    // The popup holds its own copy, so later changes to the record show only after Refresh.
    m_Data = data;
    m_Aggregate.clear();
    if (m_LabelOfTitle)
        m_LabelOfTitle->setText(data.GetTitle());
    if (m_LabelOfMessage)
        m_LabelOfMessage->setText(data.GetMessage());
    if (m_LabelOfExpire) {
        const std::string expiry = MailRules::ExpiryText(data.EDDT);
        m_LabelOfExpire->setText(
            expiry.empty() ? std::string()
                           : engine::format(TextManager::Instance()->GetBundleText(kTEXT_EXPIRY), expiry));
    }
    Draw(data.REWARD, data.OBTAIN_DT != 0);
}

void UIMailPopup::Draw(const std::vector<ItemQtyData>& rewards, bool isDisable) {
    ReturnSlots();
    PoolManager* pools = PoolManager::Instance();
    int index = 0;
    for (const ItemQtyData& reward : rewards) {
        auto* slot = pools->Pop<UIMailRewardSlot>(m_Grid ? &m_Grid->transform() : nullptr);
        if (!slot)
            break;
        slot->CacheGameObject().setName("Reward_" + std::to_string(index++));
        slot->UpdateUI(reward, isDisable, false);
        m_ListSlot.push_back(slot);
    }
    if (m_RootOfReward)
        m_RootOfReward->setActive(!rewards.empty());
    if (m_Grid) {
        // Counts the slots actually drawn, which can be fewer than the rewards when the pool runs
        // out.
        const bool isCentred = static_cast<int>(m_ListSlot.size()) < kPIVOT_SORT_COUNT;
        m_Grid->settings().m_Align = isCentred ? engine::ui::GridAlign::Center : engine::ui::GridAlign::Start;
        const float width = kCELL_SIZE * kPIVOT_SORT_COUNT;
        // Up to four slots are centred at x = 0. From five on the width is 110 * 5 = 550 and x
        // becomes -275 + 55 = -220, which is the centre of the first cell in a row of five.
        m_Grid->transform().setLocalPosition({isCentred ? 0.0f : -width / 2 + kCELL_SIZE / 2, 0, 0});
        m_Grid->reposition();
    }
    if (m_Scrollview) {
        m_Scrollview->updateBounds();
        m_Scrollview->resetPosition();
    }
    UpdateButton();
}

bool UIMailPopup::HasSomethingToObtain() const {
    // The order matters: m_Data may be dereferenced only once IsAggregate has returned false.
    return IsAggregate() || MailRules::IsObtainable(*m_Data);
}

void UIMailPopup::UpdateButton() {
    if (m_LabelOfButton)
        m_LabelOfButton->setText(
            TextManager::Instance()->GetBundleText(HasSomethingToObtain() ? kTEXT_OBTAIN : kTEXT_DELETE));
}

void UIMailPopup::OnTouch() {
    if (HasSomethingToObtain()) {
        // A touch during the choosing or while a request is out is ignored; it would otherwise
        // wipe the picks already made and start a second routine.
        if (IsChoosing() || m_IsObtaining)
            return;
        // The picks live in shared storage, not in this popup, so those left by an abandoned round
        // must go before a new one starts.
        UIMailSelectPopup::Clear();
        m_IsCancelled = false;
        m_Choosing = startRoutine(UpdateChoice());
        return;
    }
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    NetworkManager* network = NetworkManager::Instance();
    if (!network || !m_Data)
        return;
    engine::Weak<UIMailPopup> self(this);
    // The mailbox is told to refresh even when this popup has already gone; only the closing needs
    // it alive.
    network->ReqDeleteMail(m_Data->MAIL_ID, [self] {
        GameManager::Instance()->Notify<UIMail>(UIMail::kNOTIFY::Refresh);
        if (UIMailPopup* popup = self.get())
            popup->Close();
    });
}

engine::Routine UIMailPopup::UpdateChoice() {
    std::vector<MailData> mails;
    // A single mail needs no test here, since OnTouch starts the routine only if it is obtainable.
    // For the aggregate, mails already obtained are left out so that their boxes are not offered
    // again.
    if (m_Data)
        mails.push_back(*m_Data);
    else
        for (const MailData& mail : m_Aggregate)
            if (mail.OBTAIN_DT == 0)
                mails.push_back(mail);
    TableManager* tables = TableManager::Instance();
    for (const MailData& mail : mails) {
        for (const ItemQtyData& reward : mail.REWARD) {
            if (tables->GetItemType(reward.ITEM_CODE) != ItemData::kTYPE::Select)
                continue;
            const std::int64_t id = mail.MAIL_ID;
            const int code = reward.ITEM_CODE;
            GameManager::Instance()->Push<UIMailSelectPopup>(
                [id, code](UIMailSelectPopup* popup) { popup->UpdateUI(id, code); },
                Constants::kPATH_UI_MAIL_SELECT_POPUP);
            // Suspends until the choice popup has left the screen stack, so boxes are asked one at
            // a time. A mail with two Select rewards and one plain item therefore brings up two
            // popups in succession.
            co_await engine::Until([] { return !GameManager::Instance()->HasKey<UIMailSelectPopup>(); });
            // Confirming and cancelling both close the popup; this flag is what tells them apart.
            if (m_IsCancelled)
                co_return;
        }
    }
    ReqObtain();
}

void UIMailPopup::ReqObtain() {
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    std::vector<NetworkManager::MailSelection> selections;
    for (const auto& [id, items] : MailRules::PendingChoices::Get().All())
        selections.push_back({id, items});
    const bool isAggregate = IsAggregate();
    // Time has passed in the choice popups since OnTouch made this test, so it is repeated on the
    // current m_Data.
    if (!isAggregate && !MailRules::IsObtainable(*m_Data))
        return;
    // Id 0 requests every obtainable mail at once, with the picks listed per mail in `selections`.
    const std::int64_t id = isAggregate ? 0 : m_Data->MAIL_ID;
    engine::Weak<UIMailPopup> self(this);
    // Raised before the request goes out, so that the reply, however soon it comes, is what lowers
    // it last.
    m_IsObtaining = true;
    network->ReqObtainMail(id, selections, [self, isAggregate, id](std::deque<ItemQtyData> items) {
        // These steps report the gain to the rest of the game and run whether or not the popup
        // still exists. Only what follows the weak reference check needs it.
        ScreenCalls::Notify("UIWardrobe", kWARDROBE_NOTIFY::Refresh);
        EventLog::Instance().Emit(
            {"mail-obtained", 0, {{"mail", id}, {"items", static_cast<std::int64_t>(items.size())}}});
        UIItemPopup::Show(items);
        GameManager::Instance()->Notify<UIMail>(UIMail::kNOTIFY::Refresh);
        UIMailPopup* popup = self.get();
        if (!popup)
            return;
        popup->m_IsObtaining = false;
        // The aggregate has served its purpose and closes, while a single mail stays open and is
        // redrawn, so that its button and disabled marks follow the record.
        if (isAggregate)
            popup->Close();
        else
            popup->Refresh();
    });
    // Testing isAggregate first protects the access to m_Data, which is empty in that mode. The
    // link comes from the first LOCALIZATION entry and does not wait for the reply.
    if (!isAggregate && !m_Data->LOCALIZATION.empty() && !m_Data->LOCALIZATION.front().OPEN_URL.empty())
        UtilManager::Instance()->OpenURL(m_Data->LOCALIZATION.front().OPEN_URL);
}

void UIMailPopup::Refresh() {
    if (!m_Data)
        return;
    // A mail that is no longer in the record leaves the popup as it was drawn.
    if (const MailData* mail = FindMail(m_Data->MAIL_ID))
        UpdateUI(*mail);
}

void UIMailPopup::Notify(EnumValue value) {
    if (EnumExtension::Parse<kNOTIFY>(value) == kNOTIFY::Cancel) {
        // The choice popup sends this on escape, before it closes. Stopping the routine here means
        // that the closing is not taken for a confirmed choice.
        m_IsCancelled = true;
        m_Choosing.stop();
    }
}

void UIMailPopup::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    Close();
}

void UIMailPopup::Close() {
    GameManager::Instance()->Pop(this);
}

void UIMailPopup::DisposeObject() {
    // The routine is ended before the slots and the layer are released, so it cannot resume and
    // send a request for a disposed popup.
    m_IsCancelled = true;
    m_Choosing.stop();
    ReturnSlots();
    SLayer::DisposeObject();
}
