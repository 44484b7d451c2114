// The bot's visit of the mailbox: every path a player can take there, once per run.
#include <memory>

#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/mail/mail_clock.h"
#include "game/screens/mail/mail_rules.h"
#include "game/screens/mail/mail_screens.h"
#include "game/screens/mail/ui_mail.h"
#include "game/screens/mail/ui_mail_popup.h"
#include "game/screens/mail/ui_mail_select_popup.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {

// Each value names the step to try next. The steps are passed in this order and none is returned
// to.
enum class kVISIT { NotYet, OneMail, ChoiceBox, ObtainAll, DeleteAll, Close, Done };

// One reward of type Select is enough to make the whole mail count as a choice box mail.
bool HasChoiceBox(const MailData& mail) {
    for (const ItemQtyData& reward : mail.REWARD)
        if (TableManager::Instance()->GetItemType(reward.ITEM_CODE) == ItemData::kTYPE::Select)
            return true;
    return false;
}

// The slot of the first obtainable live mail with (or without) a choice box.
UIMailSlot* FindSlot(UIMail* mail, bool withChoiceBox) {
    // Read once, so that all slots are judged at the same instant.
    const std::int64_t now = MailServerTime();
    for (UIMailSlot* slot : mail->m_ListSlot)
        if (MailRules::IsObtainable(slot->m_Data) && MailRules::IsLive(slot->m_Data, now) &&
            HasChoiceBox(slot->m_Data) == withChoiceBox)
            return slot;
    return nullptr;
}

}  // namespace

namespace MailScreens {

// The lobby and mailbox actions share one visit state through the shared_ptr, which also keeps it
// alive after this function returns.
void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions) {
    auto visit = std::make_shared<kVISIT>(kVISIT::NotYet);
    // Copied before the entry is replaced. If there was none, operator[] yields an empty function,
    // hence the test before it is called.
    auto lobbyMove = actions["UILobby"];
    actions["UILobby"] = [visit, lobbyMove](SLayer* top) {
        // Until there is a mail to obtain the visit stays at NotYet and the lobby's own move runs.
        if (*visit == kVISIT::NotYet && DataManager::Instance().IsObtainableMail()) {
            *visit = kVISIT::OneMail;
            static_cast<UILobby*>(top)->OnTouchMail();
            return true;
        }
        return lobbyMove ? lobbyMove(top) : false;
    };
    actions["UIMail"] = [visit](SLayer* top) {
        auto* mail = static_cast<UIMail*>(top);
        // The state advances before each touch, so the next call resumes at the following step. A
        // step that finds no slot loops on to the next; the loop ends at ObtainAll at the latest,
        // which returns unconditionally. With one plain mail and no choice box, four calls touch
        // the slot, obtain all, delete all and close.
        while (true) {
            switch (*visit) {
                case kVISIT::NotYet:
                case kVISIT::OneMail:
                    *visit = kVISIT::ChoiceBox;
                    if (UIMailSlot* slot = FindSlot(mail, false)) {
                        slot->OnTouch();
                        return true;
                    }
                    continue;
                case kVISIT::ChoiceBox:
                    *visit = kVISIT::ObtainAll;
                    if (UIMailSlot* slot = FindSlot(mail, true)) {
                        slot->OnTouch();
                        return true;
                    }
                    continue;
                case kVISIT::ObtainAll:
                    *visit = kVISIT::DeleteAll;
                    mail->OnTouchObtainAll();
                    return true;
                case kVISIT::DeleteAll:
                    *visit = kVISIT::Close;
                    mail->OnTouchDeleteAll();
                    return true;
                // Done still closes, so a mailbox that comes up again later is not left open.
                case kVISIT::Close:
                case kVISIT::Done:
                    *visit = kVISIT::Done;
                    mail->OnTouchClose();
                    return true;
            }
        }
    };
    actions["UIMailPopup"] = [](SLayer* top) {
        auto* popup = static_cast<UIMailPopup*>(top);
        if (popup->HasSomethingToObtain())
            popup->OnTouch();
        else
            popup->OnEscapeEvent();  // collected: its deletion is left to "delete all"
        return true;
    };
    actions["UIMailSelectPopup"] = [](SLayer* top) {
        auto* popup = static_cast<UIMailSelectPopup*>(top);
        // The limit is asked again before each touch, since every pick can use up the last free
        // choice. Slots already selected are skipped, as touching them is not needed.
        for (UIMailRewardSlot* slot : popup->m_ListSlot)
            if (!slot->IsSelected() && popup->CheckResult(UIMailSelectPopup::kNOTIFY::CanMoreSelect))
                popup->OnTouchSlot(slot);
        popup->OnTouch();
        return true;
    };
}

}  // namespace MailScreens
