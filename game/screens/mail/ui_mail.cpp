/*
 * Runs the mailbox screen and its rows. Each listing goes through CheckMail, which returns the
 * pooled slots, asks the server to clear invalid mail, and then has FillSlots build the rows from
 * the user record. The two bulk buttons hand their work to CheckMail as a callback, so they judge
 * the record as it stands after that clearing. A reply can arrive after the screen is gone, so
 * callbacks that touch the screen hold a weak reference to it.
 */
#include "game/screens/mail/ui_mail.h"

#include <cstdio>

#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "game/assets/sprite_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/screens/lobby/lobby_feedback.h"
#include "game/screens/mail/mail_clock.h"
#include "game/screens/mail/mail_rules.h"
#include "game/screens/mail/ui_mail_popup.h"
#include "game/services/event_log.h"
#include "game/tables/constants.h"
#include "game/user/data_manager.h"

namespace {
// Returns a copy, empty when there is no record, so a loop over it does not depend on the record
// staying unchanged meanwhile.
std::vector<MailData> RecordMails() {
    const std::vector<MailData>* mails = DataManager::Instance().UserMailData();
    return mails ? *mails : std::vector<MailData>{};
}
}  // namespace

// Slot.

void UIMailSlot::UpdateUI(const MailData& data) {
    m_Data = data;
    Show();
    if (m_LabelOfTitle)
        m_LabelOfTitle->setText(data.GetTitle());
    if (m_LabelOfMessage)
        m_LabelOfMessage->setText(data.GetMessage());
    if (m_RootOfNew)
        m_RootOfNew->setActive(data.OPEN_DT == 0);
    // A mail without rewards does not get the obtained mark, even when OBTAIN_DT is set.
    if (m_RootOfObtained)
        m_RootOfObtained->setActive(data.OBTAIN_DT != 0 && !data.REWARD.empty());
    if (m_SpriteOfIcon) {
        m_SpriteOfIcon->gameObject().setActive(!data.REWARD.empty());
        if (!data.REWARD.empty()) {
            m_SpriteOfIcon->setSpriteName({});  // another atlas may follow: no lookup of the old name
            SpriteManager::Instance()->UpdateItem(m_SpriteOfIcon, data.REWARD.front().ITEM_CODE, false, 80);
        }
    }
}

void UIMailSlot::OnTouch() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    // Only the id is captured: by the time of the reply this slot may be back in the pool with
    // m_Data cleared. The record is searched again so that the popup gets the mail's current
    // state; if the mail is gone, no popup opens.
    const std::int64_t id = m_Data.MAIL_ID;
    network->ReqOpenMail(&m_Data, [id] {
        for (const MailData& mail : RecordMails()) {
            if (mail.MAIL_ID != id)
                continue;
            GameManager::Instance()->Push<UIMailPopup>([mail](UIMailPopup* popup) { popup->UpdateUI(mail); },
                                                       Constants::kPATH_UI_MAIL_POPUP);
            return;
        }
    });
}

void UIMailSlot::DisposeObject() {
    m_Data = {};
}

// Mailbox.

void UIMail::Initialization() {
    SLayer::Initialization();
    PoolManager* pools = PoolManager::Instance();
    // The pools outlive this screen, so a later opening finds them in place. The reward pool is
    // prepared here as well, because the mail popup takes slots from it without creating it.
    if (!pools->HasKey<UIMailSlot>())
        pools->Create<UIMailSlot>(kPATH_SLOT, 4);
    if (!pools->HasKey<UIMailRewardSlot>())
        pools->Create<UIMailRewardSlot>(UIMailPopup::kPATH_REWARD_SLOT, 5);
    // Both roots stay hidden until FillSlots knows the result, so neither the list nor the empty
    // notice shows too early.
    if (m_RootOfList)
        m_RootOfList->setActive(false);
    if (m_RootOfEmpty)
        m_RootOfEmpty->setActive(false);
    CheckMail(nullptr);
}

void UIMail::UpdateMail(bool isHidePopup, Action callback) {
    if (isHidePopup)
        GameManager::Instance()->Pop<UIMailPopup>();
    CheckMail(std::move(callback));
}

void UIMail::ReturnSlots() {
    std::vector<SObject*> slots;
    // Emptying m_ListSlot at the end makes a repeated call do nothing, which matters because
    // CheckMail, FillSlots and DisposeObject each call this.
    for (UIMailSlot* slot : m_ListSlot) {
        slot->DisposeObject();
        slots.push_back(slot);
    }
    if (!slots.empty())
        PoolManager::Instance()->Push<UIMailSlot>(slots);
    m_ListSlot.clear();
}

// The callback runs only after the rows are filled; it is dropped when there is no network manager
// or the screen has gone before the reply.
void UIMail::CheckMail(Action callback) {
    ReturnSlots();
    NetworkManager* network = NetworkManager::Instance();
    if (!network)
        return;
    engine::Weak<UIMail> self(this);
    network->ReqClearInvalidMail([self, callback = std::move(callback)] {
        UIMail* mail = self.get();
        if (!mail)
            return;
        mail->FillSlots();
        if (callback)
            callback();
    });
}

void UIMail::FillSlots() {
    // Two checks can be under way at once, and each reply fills the list; returning the slots
    // again keeps the second reply from adding duplicate rows.
    ReturnSlots();
    const std::vector<MailData> shown = MailRules::ShownMails(RecordMails(), MailServerTime());
    if (m_RootOfEmpty)
        m_RootOfEmpty->setActive(shown.empty());
    PoolManager* pools = PoolManager::Instance();
    int index = 0;
    for (const MailData& mail : shown) {
        auto* slot = pools->Pop<UIMailSlot>(m_Grid ? &m_Grid->transform() : nullptr);
        if (!slot)
            break;
        char name[32];
        std::snprintf(name, sizeof(name), "MailSlot_%03d", index++);
        slot->CacheGameObject().setName(name);
        slot->UpdateUI(mail);
        m_ListSlot.push_back(slot);
    }
    // The grid places the rows before the scroll view measures its bounds and goes back to its
    // start position.
    if (m_Grid)
        m_Grid->reposition();
    if (m_Scrollview) {
        m_Scrollview->updateBounds();
        m_Scrollview->resetPosition();
    }
    if (m_RootOfList)
        m_RootOfList->setActive(true);
    EventLog::Instance().Emit({"mailbox", 0, {{"mails", static_cast<std::int64_t>(shown.size())}}});
}

void UIMail::Notify(EnumValue value) {
    if (EnumExtension::Parse<kNOTIFY>(value) == kNOTIFY::Refresh)
        CheckMail(nullptr);
}

void UIMail::OnTouchObtainAll() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    CheckMail([] {
        const std::vector<MailData> all = RecordMails();
        const std::vector<MailData> obtainable = MailRules::ObtainableMails(all, MailServerTime());
        if (obtainable.empty()) {
            LobbyFeedback::ShowToast(kTEXT_NOTHING_TO_OBTAIN);
            return;
        }
        // The list is computed again when this runs, because opening the mails on the server may
        // have changed the record since `obtainable` was taken.
        auto open = [] {
            const std::vector<MailData> list = MailRules::ObtainableMails(RecordMails(), MailServerTime());
            GameManager::Instance()->Push<UIMailPopup>([list](UIMailPopup* popup) { popup->UpdateUI(list); },
                                                       Constants::kPATH_UI_MAIL_POPUP);
        };
        // One unopened mail is enough to need the request: OPEN_DT values of 5, 0 and 9 give
        // false, so the mails are opened first and the popup follows the reply. With 5, 7 and 9
        // the popup opens at once.
        bool allOpened = true;
        for (const MailData& mail : obtainable)
            allOpened &= mail.OPEN_DT != 0;
        if (allOpened) {
            open();
            return;
        }
        if (NetworkManager* network = NetworkManager::Instance())
            network->ReqOpenMail(nullptr, open);
    });
}

void UIMail::OnTouchDeleteAll() {
    LobbyFeedback::PlayEffect(kSFX::CONFIRM);
    engine::Weak<UIMail> self(this);
    CheckMail([self] {
        if (!MailRules::HasDeletable(RecordMails())) {
            LobbyFeedback::ShowToast(kTEXT_NOTHING_TO_DELETE);
            return;
        }
        // Id 0 asks for all finished mails, where the mail popup passes a single MAIL_ID. The rows
        // are rebuilt only after the reply, through another full check.
        if (NetworkManager* network = NetworkManager::Instance())
            network->ReqDeleteMail(0, [self] {
                if (UIMail* mail = self.get())
                    mail->CheckMail(nullptr);
            });
    });
}

void UIMail::OnEscapeEvent() {
    LobbyFeedback::PlayEffect(kSFX::CANCEL);
    GameManager::Instance()->Pop(this);
}

void UIMail::DisposeObject() {
    ReturnSlots();
    SLayer::DisposeObject();
}
