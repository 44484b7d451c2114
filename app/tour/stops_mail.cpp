// The notices the lobby shows on arrival, and the mailbox: one mail collected, a choice box opened, picked
// and collected, collect all and delete all. Every grant must show in the item popup once, the record must
// hold it after the server's answer, and the top bar must show the record's counts.
#include <map>
#include <memory>

#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/screens/mail/mail_clock.h"
#include "game/screens/mail/mail_rules.h"
#include "game/screens/mail/ui_mail.h"
#include "game/screens/mail/ui_mail_popup.h"
#include "game/screens/mail/ui_mail_select_popup.h"
#include "game/screens/notice/notice_rules.h"
#include "game/screens/notice/ui_item_popup.h"
#include "game/screens/notice/ui_notice.h"
#include "game/server/network_manager.h"
#include "game/tables/constants.h"
#include "game/tables/table_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace {

using TourMoves::Live;

bool AtLobby(TourContext&, std::string& detail) {
    return TourMoves::Shows("UILobby", detail);
}

bool AtMail(TourContext&, std::string& detail) {
    return TourMoves::Shows("UIMail", detail);
}

std::string Text(int code) {
    return TextManager::Instance()->GetBundleText(code);
}

// Returns a copy, and an empty list when the record has no mail data, so callers can pass the
// result straight to MailRules without a null test.
std::vector<MailData> RecordMails() {
    const std::vector<MailData>* mails = DataManager::Instance().UserMailData();
    return mails ? *mails : std::vector<MailData>{};
}

// The steps keep a mail's id and look the mail up again through here each time, testing for null,
// because the record can change between one step and the next.
const MailData* RecordMail(std::int64_t id) {
    return DataManager::Instance().GetMailData(id);
}

bool IsGoods(int itemCode) {
    return TableManager::Instance()->GetItemType(itemCode) == ItemData::kTYPE::Goods;
}

// One reward of type Select is enough to make a mail a choice-box mail, whatever else it carries.
// A mail without rewards counts as a gift mail here.
bool HasChoiceBox(const MailData& mail) {
    for (const ItemQtyData& reward : mail.REWARD)
        if (TableManager::Instance()->GetItemType(reward.ITEM_CODE) == ItemData::kTYPE::Select)
            return true;
    return false;
}

// The listed slot of the first obtainable live mail with (or without) a choice box.
UIMailSlot* SlotOf(bool withChoiceBox) {
    UIMail* mail = Live<UIMail>();
    if (!mail)
        return nullptr;
    // The time is read once, so every slot of the loop is judged against the same moment.
    const std::int64_t now = MailServerTime();
    for (UIMailSlot* slot : mail->m_ListSlot)
        if (MailRules::IsObtainable(slot->m_Data) && MailRules::IsLive(slot->m_Data, now) &&
            HasChoiceBox(slot->m_Data) == withChoiceBox)
            return slot;
    return nullptr;
}

// The mailbox lists what the record holds, newest first, one slot per mail with its title.
bool ListMatchesRecord(std::string& detail) {
    UIMail* mail = Live<UIMail>();
    if (!mail) {
        detail = "the mailbox is not open";
        return false;
    }
    // The expected list is worked out afresh from the record and the server time. It is compared
    // with the slots index by index below, so a wrong order fails as well as a wrong count.
    const std::vector<MailData> shown = MailRules::ShownMails(RecordMails(), MailServerTime());
    if (mail->m_ListSlot.size() != shown.size()) {
        detail = "the list shows " + std::to_string(mail->m_ListSlot.size()) + " of " +
                 std::to_string(shown.size()) + " mails";
        return false;
    }
    std::string titles;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        UIMailSlot* slot = mail->m_ListSlot[i];
        // A slot without a title label yields an empty string, which the test below turns into a
        // failure instead of a crash.
        const std::string title = slot->m_LabelOfTitle ? slot->m_LabelOfTitle->text() : "";
        // The empty title is tested separately, because a record title that is itself empty would
        // otherwise match an empty label and pass.
        if (slot->m_Data.MAIL_ID != shown[i].MAIL_ID || title != shown[i].GetTitle() || title.empty()) {
            detail = "slot " + std::to_string(i) + " shows \"" + title + "\", the record \"" +
                     shown[i].GetTitle() + "\"";
            return false;
        }
        titles += (titles.empty() ? "" : ", ") + title;
    }
    if (shown.empty()) {
        // Zero slots for zero mails is not enough: the empty-mailbox object must exist and be
        // active, or a blank mailbox would pass.
        if (!mail->m_RootOfEmpty || !mail->m_RootOfEmpty->activeSelf()) {
            detail = "an empty list without the empty-mailbox text";
            return false;
        }
        detail = "the mailbox says it is empty";
        return true;
    }
    detail = std::to_string(shown.size()) + " mails newest first (" + titles + ")";
    return true;
}

// The top bar's counts are the record's.
bool TopBarAgrees(std::string& detail) {
    UITopBar* bar = Live<UITopBar>();
    if (!bar) {
        detail = "no top bar";
        return false;
    }
    // Pairs each label with the item code whose count it must show, so one loop checks all three.
    const std::pair<engine::ui::Label*, int> counts[] = {{bar->m_LabelOfTicket, UITopBar::kITEM_TICKET},
                                                         {bar->m_LabelOfHint, UITopBar::kITEM_HINT},
                                                         {bar->m_LabelOfCash, UITopBar::kITEM_CASH}};
    for (const auto& [label, code] : counts) {
        // A label the bar does not have is passed over and does not fail the check.
        if (!label)
            continue;
        // The comparison is on text, so a count of 1200 must read exactly "1200"; a thousands
        // separator or a shortened form would fail.
        const std::string record = std::to_string(DataManager::Instance().GetItemQty(code));
        if (label->text() != record) {
            detail = "the top bar shows " + label->text() + " of item " + std::to_string(code) +
                     ", the record " + record;
            return false;
        }
    }
    return true;
}

// What a collect expects: the goods it grants, the record's counts of them before, and what the item popup
// had announced and the server had granted by then.
struct Grant {
    std::vector<ItemQtyData> m_Goods;
    // Holds counts by item code for rewards of type Goods. Other rewards stay in m_Goods but are
    // left out of the count comparison.
    std::map<int, long long> m_Before;
    // The context's counters run on through the tour, so the values at the start are kept and
    // later differences are taken against them.
    int m_ShownBefore = 0;
    int m_GrantedBefore = 0;
    // Set once the back key has been sent to the collected mail's popup, so that the repeated
    // leave check does not send it again.
    bool m_Closing = false;

    // Has to run before the button is pressed. Afterwards the record and the counters may already
    // include the grant, and the differences would come out too small.
    void Start(const TourContext& context, std::vector<ItemQtyData> goods) {
        m_Goods = std::move(goods);
        m_Before.clear();
        for (const ItemQtyData& item : m_Goods)
            if (IsGoods(item.ITEM_CODE))
                m_Before[item.ITEM_CODE] = DataManager::Instance().GetItemQty(item.ITEM_CODE);
        m_ShownBefore = context.m_ItemsShown;
        m_GrantedBefore = context.m_ItemsGranted;
        m_Closing = false;
    }

    // The record holds every counted good with the granted quantity added.
    bool RecordHolds(std::string& detail) const {
        // Works on a copy of the counts before, so the check can be repeated without adding the
        // grant twice. A good listed twice adds up: 10 held, with entries of 2 and 3, gives an
        // expected 15.
        std::map<int, long long> expected = m_Before;
        for (const ItemQtyData& item : m_Goods)
            if (expected.count(item.ITEM_CODE))
                expected[item.ITEM_CODE] += item.QTY;
        for (const auto& [code, qty] : expected) {
            const long long now = DataManager::Instance().GetItemQty(code);
            // Equality is required, not a minimum, so a grant booked twice fails just as a missing
            // one does.
            if (now != qty) {
                detail = "the record has " + std::to_string(now) + " of item " + std::to_string(code) +
                         ", expected " + std::to_string(qty);
                return false;
            }
        }
        return true;
    }
};

std::string Describe(const ItemQtyData& item) {
    return Text(item.ITEM_CODE) + " x" + std::to_string(item.QTY);
}

// The item popup shows a granted good, the record holds the grant (`obtained` checks the mails), and the
// top bar agrees.
bool ItemPopupShowsGrant(const Grant& grant, const std::function<bool(std::string&)>& obtained,
                         std::string& detail) {
    UIItemPopup* popup = Live<UIItemPopup>();
    // A popup object whose shown item code is 0 is treated like no popup at all.
    if (!popup || popup->Shown().ITEM_CODE == 0) {
        detail = "no item popup";
        return false;
    }
    // The tests run from the mail's state to the record's counts to the top bar and stop at the
    // first failure, so the detail names the earliest point where the grant went wrong.
    if (!obtained(detail) || !grant.RecordHolds(detail) || !TopBarAgrees(detail))
        return false;
    const std::string label = popup->m_LabelOfItem ? popup->m_LabelOfItem->text() : "";
    if (label.empty()) {
        detail = "the item popup has no text";
        return false;
    }
    detail = "the item popup shows \"" + label + "\"; the record and the top bar hold the grant";
    return true;
}

// Steps through the item popup until it closes; then every granted good must have been announced once.
bool StepThroughItems(const TourContext& context, const Grant& grant, std::string& detail) {
    // Each call presses the button at most once and then reports failure, so the popup is worked
    // through by repeated calls. The counts below are reached on the first call that finds no
    // popup.
    if (UIItemPopup* popup = Live<UIItemPopup>()) {
        std::string ignored;
        TourMoves::Press(popup, "NextButton", ignored);
        detail = "the item popup still shows";
        return false;
    }
    // Both counts are taken from the start of this collect. With 5 shown and 4 granted before, and
    // 8 and 7 now, each difference is 3 and the check passes.
    const int shown = context.m_ItemsShown - grant.m_ShownBefore;
    const int granted = context.m_ItemsGranted - grant.m_GrantedBefore;
    // Zero granted goods must fail explicitly, since 0 shown of 0 granted would otherwise count as
    // agreement.
    if (shown != granted || granted == 0) {
        detail = "the item popup announced " + std::to_string(shown) + " of " + std::to_string(granted) +
                 " granted goods";
        return false;
    }
    return true;
}

// A stop whose action has the server grant a mail's goods, seen in the item popup; leaving steps through it,
// then `after` takes the game back to the mailbox.
TourStop Collect(std::string screen, std::string action, std::shared_ptr<Grant> grant,
                 std::function<bool(TourContext&, Grant&, std::string&)> act,
                 std::function<bool(std::string&)> obtained, TourStop::Step after) {
    // The steps share one Grant through the pointer: the action fills it, the check compares the
    // record with it, and the leave check reads its counters. The lambdas outlive this call, so
    // they hold the shared pointer and not a reference. No ready step is set here; the caller adds
    // what it needs.
    TourStop stop;
    stop.m_Screen = std::move(screen);
    stop.m_Action = std::move(action);
    stop.m_Templates = {Constants::kPATH_UI_MAIL, Constants::kPATH_UI_MAIL_POPUP,
                        Constants::kPATH_UI_ITEM_POPUP};
    stop.m_Act = [grant, act](TourContext& context, std::string& detail) {
        return act(context, *grant, detail);
    };
    stop.m_Check = [grant, obtained](TourContext&, std::string& detail) {
        return ItemPopupShowsGrant(*grant, obtained, detail);
    };
    // Gives the first press on the item popup. Further goods are stepped through by the leave
    // check below.
    stop.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIItemPopup>(), "NextButton", detail);
    };
    // The short circuit keeps `after` from running until the item popup has closed and its
    // announcements match the granted goods.
    stop.m_Left = [grant, after](TourContext& context, std::string& detail) {
        return StepThroughItems(context, *grant, detail) && after(context, detail);
    };
    return stop;
}

// Back from a collected single mail: its popup shows the delete label over disabled rewards, the back key
// closes it.
TourStop::Step BackFromCollectedMail(std::shared_ptr<Grant> grant) {
    // Works over several calls. The first that finds the popup checks it and sends the back key,
    // later ones wait for it to close, and once it is gone the mailbox and its list are checked.
    // The progress between calls is kept in the Grant's m_Closing, which Start resets.
    return [grant](TourContext& context, std::string& detail) {
        if (UIMailPopup* popup = Live<UIMailPopup>()) {
            // The back key has already been sent, so this call just reports that the popup is
            // still there. Sending it again could close the mailbox underneath as well.
            if (grant->m_Closing) {
                detail = "the mail popup stays open";
                return false;
            }
            const std::string button = popup->m_LabelOfButton ? popup->m_LabelOfButton->text() : "";
            // The button must have changed from the collect label to the delete label, which shows
            // that the popup was redrawn after the mail was obtained.
            if (button != Text(UIMailPopup::kTEXT_DELETE)) {
                detail = "the collected mail's button reads \"" + button + "\"";
                return false;
            }
            for (UIMailRewardSlot* slot : popup->m_ListSlot)
                if (!slot->m_RootOfDisable || !slot->m_RootOfDisable->activeSelf()) {
                    detail = "a collected reward is not marked";
                    return false;
                }
            // The flag is set before the key is sent, and the call still returns false, because
            // the closed popup has to be seen by a later call before the mailbox is judged.
            grant->m_Closing = true;
            TourMoves::Back();
            return false;
        }
        return AtMail(context, detail) && ListMatchesRecord(detail);
    };
}

// A mail of the mailbox opened by touching its slot: the popup shows that mail with the collect label.
TourStop OpenMail(std::string screen, bool withChoiceBox, std::shared_ptr<std::int64_t> opened) {
    TourStop stop;
    stop.m_Screen = std::move(screen);
    stop.m_Action = withChoiceBox ? "touch the choice-box mail" : "touch a gift mail";
    stop.m_Templates = {Constants::kPATH_UI_MAIL, Constants::kPATH_UI_MAIL_POPUP};
    stop.m_Ready = [withChoiceBox](TourContext& context, std::string& detail) {
        if (!AtMail(context, detail))
            return false;
        // Being in the mailbox is not enough: a mail of the wanted kind must be listed, still
        // obtainable and not expired.
        if (SlotOf(withChoiceBox))
            return true;
        detail = withChoiceBox ? "no obtainable choice-box mail" : "no obtainable gift mail";
        return false;
    };
    stop.m_Act = [withChoiceBox, opened](TourContext&, std::string& detail) {
        // The slot is looked up again because the mail may have expired or left the list since the
        // ready step found it.
        UIMailSlot* slot = SlotOf(withChoiceBox);
        if (!slot) {
            detail = "the mail went away";
            return false;
        }
        *opened = slot->m_Data.MAIL_ID;
        // The slot is pressed by the name of its game object beneath the mailbox, in the same way
        // as a named button.
        return TourMoves::Press(Live<UIMail>(), slot->gameObject().name(), detail);
    };
    stop.m_Check = [opened](TourContext&, std::string& detail) {
        UIMailPopup* popup = Live<UIMailPopup>();
        const MailData* mail = RecordMail(*opened);
        // The same popup class also serves collect all, so an aggregate popup is refused here. The
        // mail is looked up by the id that the action stored.
        if (!popup || popup->IsAggregate() || !mail) {
            detail = "the mail popup is not open";
            return false;
        }
        // An OPEN_DT of 0 means unopened, so the record must have taken in the opening, not just
        // the screen.
        if (mail->OPEN_DT == 0) {
            detail = "the record has the mail unopened";
            return false;
        }
        const std::string title = popup->m_LabelOfTitle ? popup->m_LabelOfTitle->text() : "";
        const std::string button = popup->m_LabelOfButton ? popup->m_LabelOfButton->text() : "";
        // Title, collect label and number of reward slots must all agree with the record. A mail
        // with two rewards needs exactly two slots.
        if (title != mail->GetTitle() || button != Text(UIMailPopup::kTEXT_OBTAIN) ||
            popup->m_ListSlot.size() != mail->REWARD.size()) {
            detail = "the popup shows \"" + title + "\" with " + std::to_string(popup->m_ListSlot.size()) +
                     " rewards and \"" + button + "\"";
            return false;
        }
        detail = "\"" + title + "\" opened (the record too) with " + std::to_string(mail->REWARD.size()) +
                 " rewards and \"" + button + "\"";
        return true;
    };
    return stop;
}

// Replays the arrival without waiting: the time of the last notice is zeroed and the lobby is
// asked to show its popups again. The check then compares the slots with the notices that are
// valid at the server's time.
TourStop ArrivalNotices() {
    TourStop stop;
    stop.m_Screen = "UINotice";
    stop.m_Action = "arrive in the lobby once the notice interval has passed";
    stop.m_Templates = {Constants::kPATH_UI_NOTICE};
    stop.m_Ready = AtLobby;
    stop.m_Act = [](TourContext&, std::string& detail) {
        UILobby* lobby = Live<UILobby>();
        if (!lobby) {
            detail = "no lobby";
            return false;
        }
        lobby->latestShowNoticeTime = 0;  // as after the repeat interval
        lobby->ShowLobbyPopup();
        return true;
    };
    stop.m_Check = [](TourContext& context, std::string& detail) {
        if (!TourMoves::Shows("UINotice", detail))
            return false;
        auto* notice = Live<UINotice>();
        const ServerData* server = DataManager::Instance().GetServerData();
        NetworkManager* network = NetworkManager::Instance();
        // Without server data or a network manager the number of valid notices falls to 0, which
        // the next test rejects.
        const std::size_t valid =
            server && network ? NoticeRules::ShownNotices(server->NOTICE, network->GetCurrentTime()).size()
                              : 0;
        if (!notice || valid == 0 || notice->m_ListSlot.size() != valid) {
            detail = "the popup lists " + std::to_string(notice ? notice->m_ListSlot.size() : 0) + " of " +
                     std::to_string(valid) + " valid notices";
            return false;
        }
        // A texture height of 0 stands for a picture that has not loaded, so the stop does not
        // pass on empty frames.
        for (UIBaseNoticeSlot* slot : notice->m_ListSlot)
            if (slot->GetTextureHeight() == 0) {
                detail = "a notice picture has not arrived";
                return false;
            }
        // The list scrolls: the last picture, then back to the top.
        if (valid > 1 && notice->m_Scrollview && context.m_Shoot) {
            // The extra picture is taken inside the check, while the popup is known to be
            // complete. The position is reset afterwards so that the list is left at its top.
            notice->m_Scrollview->setDragAmount(0, 1);
            context.m_Shoot("UINotice (scrolled to the end)");
            notice->m_Scrollview->resetPosition();
        }
        detail = std::to_string(valid) + " notices with their pictures";
        return true;
    };
    stop.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UINotice>(), "CloseButton", detail);
    };
    // The queue's next popups, the event banners, are passed by with the back key (their own stop follows).
    stop.m_Left = [](TourContext& context, std::string& detail) {
        // As long as this reports banners, the stop has not been left; the lobby is tested once
        // they are gone.
        if (TourMoves::PassArrivalBanners(context.m_Frame, 20)) {
            detail = "the arrival banners show";
            return false;
        }
        return AtLobby(context, detail);
    };
    return stop;
}

}  // namespace

// The order of the stops matters. Each one starts from the screen the previous one leaves: the
// mailbox opens, a single gift and a choice box are collected, collect all takes what remains, and
// delete all then has finished mails to remove. Ids, picks and grants pass between stops through
// shared pointers, because the lambdas run after this function has returned.
std::vector<TourStop> MailStops() {
    std::vector<TourStop> stops;
    stops.push_back(ArrivalNotices());

    TourStop box;
    box.m_Screen = "UIMail";
    box.m_Action = "press MailButton";
    box.m_Templates = {Constants::kPATH_UI_MAIL};
    box.m_Ready = AtLobby;
    box.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UILobby>(), "MailButton", detail);
    };
    box.m_Check = [](TourContext& context, std::string& detail) {
        return AtMail(context, detail) && ListMatchesRecord(detail);
    };
    stops.push_back(std::move(box));

    // One gift mail opened and collected.
    auto gift = std::make_shared<std::int64_t>(0);
    stops.push_back(OpenMail("UIMailPopup", false, gift));
    auto giftGrant = std::make_shared<Grant>();
    TourStop collect = Collect(
        "UIItemPopup", "press ActionButton", giftGrant,
        [gift](TourContext& context, Grant& grant, std::string& detail) {
            const MailData* mail = RecordMail(*gift);
            if (!mail) {
                detail = "the mail is gone from the record";
                return false;
            }
            // The expected goods and the counts before are taken down ahead of the press, while
            // the record still lacks the grant.
            grant.Start(context, mail->REWARD);
            return TourMoves::Press(Live<UIMailPopup>(), "ActionButton", detail);
        },
        [gift](std::string& detail) {
            const MailData* mail = RecordMail(*gift);
            // A nonzero OBTAIN_DT marks the mail as obtained. A mail missing from the record fails
            // too, since collecting must not remove it.
            if (mail && mail->OBTAIN_DT != 0)
                return true;
            detail = "the record has the mail not obtained";
            return false;
        },
        BackFromCollectedMail(giftGrant));
    // Collect leaves the ready step unset. This one continues from the mail popup that the stop
    // before has opened.
    collect.m_Ready = [](TourContext&, std::string& detail) {
        return TourMoves::Shows("UIMailPopup", detail);
    };
    stops.push_back(std::move(collect));

    // The choice box: its popup, the picks, the collect.
    auto boxMail = std::make_shared<std::int64_t>(0);
    stops.push_back(OpenMail("UIMailPopup (choice box)", true, boxMail));

    TourStop choose;
    choose.m_Screen = "UIMailSelectPopup";
    choose.m_Action = "press ActionButton";
    choose.m_Templates = {Constants::kPATH_UI_MAIL_POPUP, Constants::kPATH_UI_MAIL_SELECT_POPUP};
    choose.m_Ready = [](TourContext&, std::string& detail) {
        return TourMoves::Shows("UIMailPopup", detail);
    };
    choose.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIMailPopup>(), "ActionButton", detail);
    };
    choose.m_Check = [](TourContext&, std::string& detail) {
        if (!TourMoves::Shows("UIMailSelectPopup", detail))
            return false;
        auto* popup = Live<UIMailSelectPopup>();
        // The row gives the candidates of the box, and the popup must have one slot for each of
        // them.
        if (!popup->m_Row || popup->m_ListSlot.size() != popup->m_Row->REWARD_LIST.size()) {
            detail = "the box shows " + std::to_string(popup->m_ListSlot.size()) + " candidates";
            return false;
        }
        const std::string title = popup->m_LabelOfTitle ? popup->m_LabelOfTitle->text() : "";
        const std::string message = popup->m_LabelOfMessage ? popup->m_LabelOfMessage->text() : "";
        if (title.empty() || message.empty()) {
            detail = "the box has no title or explanation";
            return false;
        }
        detail = "\"" + title + "\" offers " + std::to_string(popup->m_ListSlot.size()) +
                 " candidates, pick " + std::to_string(popup->m_Row->SELECT_QTY);
        return true;
    };
    stops.push_back(std::move(choose));

    // Carries the picked goods from the picking stop to the collecting stop, where they become the
    // expected grant.
    auto picks = std::make_shared<std::vector<ItemQtyData>>();
    TourStop pick;
    pick.m_Screen = "UIMailSelectPopup (picked)";
    pick.m_Action = "touch the candidates to pick";
    pick.m_Templates = {Constants::kPATH_UI_MAIL_SELECT_POPUP};
    pick.m_Ready = [](TourContext&, std::string& detail) {
        return TourMoves::Shows("UIMailSelectPopup", detail);
    };
    pick.m_Act = [picks](TourContext&, std::string& detail) {
        auto* popup = Live<UIMailSelectPopup>();
        if (!popup || !popup->m_Row) {
            detail = "the box is not open";
            return false;
        }
        picks->clear();
        for (UIMailRewardSlot* slot : popup->m_ListSlot) {
            // Takes candidates from the front until the allowed number is reached. With SELECT_QTY
            // 2 and five candidates, the first two are touched and the loop ends at the third.
            // With too few candidates it ends early, and the check below fails on the count.
            if (static_cast<int>(picks->size()) >= popup->m_Row->SELECT_QTY)
                break;
            picks->push_back(slot->GetData());
            slot->OnTouch();
        }
        return true;
    };
    pick.m_Check = [picks](TourContext&, std::string& detail) {
        auto* popup = Live<UIMailSelectPopup>();
        // The popup's own count must equal the allowed number exactly, so a touch that did not
        // register is caught here.
        if (!popup || !popup->m_Row || popup->SelectedCount() != popup->m_Row->SELECT_QTY) {
            detail = "the box has " + std::to_string(popup ? popup->SelectedCount() : 0) + " picked";
            return false;
        }
        std::string names;
        for (UIMailRewardSlot* slot : popup->m_ListSlot) {
            const bool marked = slot->m_RootOfSelect && slot->m_RootOfSelect->activeSelf();
            // Tested in both directions: a selected slot without its mark fails, and so does a
            // marked slot that is not selected.
            if (marked != slot->IsSelected()) {
                detail = "a pick's mark does not match";
                return false;
            }
            if (marked)
                names += (names.empty() ? "" : ", ") + Describe(slot->GetData());
        }
        detail = "picked " + names;
        return true;
    };
    stops.push_back(std::move(pick));

    auto boxGrant = std::make_shared<Grant>();
    TourStop collectBox = Collect(
        "UIItemPopup (choice box)", "press ConfirmButton", boxGrant,
        [picks](TourContext& context, Grant& grant, std::string& detail) {
            // The grant to expect is the picked goods. The mail's own REWARD lists the box as a
            // Select item, not what comes out of it.
            grant.Start(context, *picks);
            return TourMoves::Press(Live<UIMailSelectPopup>(), "ConfirmButton", detail);
        },
        [boxMail](std::string& detail) {
            const MailData* mail = RecordMail(*boxMail);
            if (mail && mail->OBTAIN_DT != 0)
                return true;
            detail = "the record has the choice box not obtained";
            return false;
        },
        BackFromCollectedMail(boxGrant));
    collectBox.m_Templates.push_back(Constants::kPATH_UI_MAIL_SELECT_POPUP);
    collectBox.m_Ready = pick.m_Ready;
    stops.push_back(std::move(collectBox));

    // Collect all.
    TourStop all;
    all.m_Screen = "UIMailPopup (collect all)";
    all.m_Action = "press ObtainAllButton";
    all.m_Templates = {Constants::kPATH_UI_MAIL, Constants::kPATH_UI_MAIL_POPUP};
    // The demo's last gift expires ten minutes after the account is made: a slow run may find none left.
    all.m_Offered = [](TourContext&, std::string& detail) {
        // Decided from the record and the server time, so expired or already collected mails do
        // not count.
        if (!MailRules::ObtainableMails(RecordMails(), MailServerTime()).empty())
            return true;
        detail = "nothing left to collect";
        return false;
    };
    all.m_Ready = AtMail;
    all.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIMail>(), "ObtainAllButton", detail);
    };
    all.m_Check = [](TourContext&, std::string& detail) {
        UIMailPopup* popup = Live<UIMailPopup>();
        if (!popup || !popup->IsAggregate()) {
            detail = "the collect-all popup is not open";
            return false;
        }
        // The expected rewards are summed anew from the mails obtainable at this moment, and the
        // popup must have one slot for each entry of that sum.
        const auto sum = MailRules::SumRewards(MailRules::ObtainableMails(RecordMails(), MailServerTime()));
        const std::string title = popup->m_LabelOfTitle ? popup->m_LabelOfTitle->text() : "";
        if (title != Text(UIMailPopup::kTEXT_ALL_TITLE) || popup->m_ListSlot.size() != sum.size()) {
            detail = "the popup shows \"" + title + "\" with " + std::to_string(popup->m_ListSlot.size()) +
                     " of " + std::to_string(sum.size()) + " rewards";
            return false;
        }
        detail = "\"" + title + "\" sums " + std::to_string(sum.size()) + " rewards";
        return true;
    };
    stops.push_back(std::move(all));

    auto allGrant = std::make_shared<Grant>();
    TourStop collectAll = Collect(
        "UIItemPopup (collect all)", "press ActionButton", allGrant,
        [](TourContext& context, Grant& grant, std::string& detail) {
            // The sum has to be taken before the press: once the mails are collected, none is
            // obtainable and the expected goods would be empty.
            grant.Start(context,
                        MailRules::SumRewards(MailRules::ObtainableMails(RecordMails(), MailServerTime())));
            return TourMoves::Press(Live<UIMailPopup>(), "ActionButton", detail);
        },
        [](std::string& detail) {
            // There is no single mail id to look up here, so success means that no obtainable mail
            // remains in the record.
            if (MailRules::ObtainableMails(RecordMails(), MailServerTime()).empty())
                return true;
            detail = "the record still has mail to collect";
            return false;
        },
        [](TourContext& context, std::string& detail) {
            return AtMail(context, detail) && ListMatchesRecord(detail);
        });
    // Depends on the popup opened by the stop before. If that stop had nothing to collect, no
    // aggregate popup is open and this one is not offered either.
    collectAll.m_Offered = [](TourContext&, std::string& detail) {
        UIMailPopup* popup = Live<UIMailPopup>();
        if (popup && popup->IsAggregate())
            return true;
        detail = "the collect-all popup is not open";
        return false;
    };
    stops.push_back(std::move(collectAll));

    // Delete all: the collected mails go, the mail without rewards stays.
    TourStop erase;
    erase.m_Screen = "UIMail (delete all)";
    erase.m_Action = "press DeleteAllButton";
    erase.m_Templates = {Constants::kPATH_UI_MAIL};
    erase.m_Ready = [](TourContext& context, std::string& detail) {
        if (!AtMail(context, detail))
            return false;
        // Without a finished mail the press would have nothing to remove and the check after it
        // would prove nothing, so the stop is not ready then.
        if (MailRules::HasDeletable(RecordMails()))
            return true;
        detail = "nothing to delete";
        return false;
    };
    erase.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIMail>(), "DeleteAllButton", detail);
    };
    erase.m_Check = [](TourContext& context, std::string& detail) {
        // The record is tested first, then the list against it. A button that merely cleared the
        // slots on screen would fail at this test.
        if (MailRules::HasDeletable(RecordMails())) {
            detail = "the record still has finished mail";
            return false;
        }
        return AtMail(context, detail) && ListMatchesRecord(detail);
    };
    erase.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UIMail>(), "CloseButton", detail);
    };
    erase.m_Left = AtLobby;
    stops.push_back(std::move(erase));
    return stops;
}
