// The mailbox rules, and the mailbox and its popups on the screen stack against a scripted server.
#include <gtest/gtest.h>

#include "game/screens/mail/mail_rules.h"
#include "game/screens/mail/mail_screens.h"
#include "game/screens/mail/ui_mail.h"
#include "game/screens/mail/ui_mail_popup.h"
#include "game/screens/mail/ui_mail_select_popup.h"
#include "game/screens/notice/notice_screens.h"
#include "game/screens/notice/ui_item_popup.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

// Zeros stand for no start, no end, not opened and not collected, so Mail(1) is a plain unread
// mail without a time limit.
MailData Mail(std::int64_t id, std::int64_t stdt = 0, std::int64_t eddt = 0,
              std::vector<ItemQtyData> reward = {}, std::int64_t opened = 0, std::int64_t obtained = 0) {
    MailData m;
    m.MAIL_ID = id;
    m.STDT = stdt;
    m.EDDT = eddt;
    m.REWARD = std::move(reward);
    m.OPEN_DT = opened;
    m.OBTAIN_DT = obtained;
    return m;
}

// Keeps the order of the list, so comparing ids checks sorting as well as content.
std::vector<std::int64_t> Ids(const std::vector<MailData>& mails) {
    std::vector<std::int64_t> ids;
    for (const MailData& m : mails)
        ids.push_back(m.MAIL_ID);
    return ids;
}

TEST(MailRules, LiveAndExpiredAtTheBoundaryMillisecond) {
    // Both ends of the window belong to it: 100 and 500 are live. At 99 the mail is neither live
    // nor expired, which keeps a mail that has not started out of the clean-up.
    const MailData mail = Mail(1, 100, 500);
    struct Case {
        std::int64_t now;
        bool live;
        bool expired;
    } cases[] = {{99, false, false}, {100, true, false}, {500, true, false}, {501, false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(MailRules::IsLive(mail, c.now), c.live) << c.now;
        EXPECT_EQ(MailRules::IsExpired(mail, c.now), c.expired) << c.now;
    }
    EXPECT_TRUE(MailRules::IsLive(Mail(2), 1'000'000)) << "no start and no end: always";
    EXPECT_FALSE(MailRules::IsExpired(Mail(3, 5, 0), 1'000'000)) << "no end: never expires";
}

TEST(MailRules, ListedNewestFirstWithoutTheNotStarted) {
    // At time 500 mail 12 is dropped because it starts at 900. The other three share a start of 0
    // and come out with the highest id first.
    std::vector<MailData> mails = {Mail(10), Mail(11), Mail(12, 900), Mail(13)};
    EXPECT_EQ(Ids(MailRules::ShownMails(mails, 500)), (std::vector<std::int64_t>{13, 11, 10}));
    // An end of 499 is past at 500, an end of 500 is in its last live millisecond, and mail 3 has
    // no end.
    EXPECT_EQ(MailRules::ExpiredMailIds({Mail(1, 0, 499), Mail(2, 0, 500), Mail(3)}, 500),
              std::vector<std::int64_t>{1});
}

TEST(MailRules, ObtainableDeletableAndSummed) {
    // At time 200, mail 1 and mail 4 can be collected. Mail 2 was obtained at 7, mail 3 ended at
    // 100 and mail 5 carries no reward.
    std::vector<MailData> mails = {Mail(1, 0, 0, {{200, 5, 0}, {201, 1, 0}}),
                                   Mail(2, 0, 0, {{201, 2, 0}}, 7, 7), Mail(3, 0, 100, {{211, 1, 0}}),
                                   Mail(4, 0, 0, {{211, 3, 0}, {200, 1, 0}}), Mail(5, 0, 0, {}, 7)};
    const auto obtainable = MailRules::ObtainableMails(mails, 200);
    EXPECT_EQ(Ids(obtainable), (std::vector<std::int64_t>{1, 4})) << "not the obtained nor the expired";
    const auto sum = MailRules::SumRewards(obtainable);
    ASSERT_EQ(sum.size(), 3u);
    EXPECT_EQ((std::vector<int>{sum[0].ITEM_CODE, sum[1].ITEM_CODE, sum[2].ITEM_CODE}),
              (std::vector<int>{200, 201, 211}));
    // Item 200 adds up to 5 + 1 = 6 over mails 1 and 4. Item 201 stays at 1 and item 211 at 3,
    // because the amounts in the collected mail 2 and the expired mail 3 are left out.
    EXPECT_EQ((std::vector<int>{sum[0].QTY, sum[1].QTY, sum[2].QTY}), (std::vector<int>{6, 1, 3}));
    // A mail can go once it is collected, or once it is opened and has no reward; mail 1 still
    // holds uncollected items.
    EXPECT_TRUE(MailRules::IsDeletable(mails[1]));
    EXPECT_TRUE(MailRules::IsDeletable(mails[4])) << "opened, without rewards";
    EXPECT_FALSE(MailRules::IsDeletable(mails[0]));
    EXPECT_EQ(MailRules::ExpiryText(0), "");
    // 365 days of 86,400,000 ms after the start of 1970, which is not a leap year, land on the
    // first of January 1971. An end of 0 gives no text at all.
    EXPECT_EQ(MailRules::ExpiryText(86'400'000LL * 365), "1971-01-01 00:00 UTC");
}

struct MailScreenTest : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        // The notice screens are needed too, because collecting mail shows the granted items in
        // UIItemPopup.
        NoticeScreens::Install();
        MailScreens::Install();
        // The pending choices are shared through Get() and outlive a test, so picks left by an
        // earlier one are cleared.
        MailRules::PendingChoices::Get().Clear();
    }
    // SetPlayer comes first because it clears the user data; the mails are parsed into the new
    // record. The argument is an object keyed by mail id, as the server sends it.
    void SetMails(const std::string& keyedMails) {
        SetPlayer({});
        DataManager::Instance().ParseToMail(nullptr);
        auto node = engine::json::parse(keyedMails);
        ASSERT_TRUE(node);
        DataManager::Instance().ParseToMail(&*node);
    }
    // Pushes the mailbox and runs one frame. With an expired mail in the data, opening sends a
    // clean-up request and the list stays empty until the test answers it; without one the slots
    // are there on return.
    UIMail* OpenMailbox() {
        gm().Push<UIMail>(Constants::kPATH_UI_MAIL);
        game->step(1);
        return gm().GetObject<UIMail>();
    }
    // Reads ids from the slots in their list order, so it checks what is shown and not what the
    // user data holds.
    std::vector<std::int64_t> Listed(UIMail* mail) {
        std::vector<std::int64_t> ids;
        for (UIMailSlot* slot : mail->m_ListSlot)
            ids.push_back(slot->m_Data.MAIL_ID);
        return ids;
    }
};

// The server clock of the fixture is 1,000,000 ms.
TEST_F(MailScreenTest, TheMailboxListsNewestFirstAfterTheCleanUp) {
    // Only mail 2 is over: it ended at 999,999, one millisecond before the clock. Mail 3 ends
    // exactly at 1,000,000 and must survive.
    SetMails(R"({"1": {"MAIL_ID": 1}, "2": {"MAIL_ID": 2, "EDDT": 999999},
                "3": {"MAIL_ID": 3, "EDDT": 1000000}, "4": {"MAIL_ID": 4}})");
    UIMail* mail = OpenMailbox();
    ASSERT_NE(mail, nullptr);
    ASSERT_EQ(functions.m_Calls.size(), 1u);
    EXPECT_EQ(functions.m_Calls[0].m_Name, "onUpdateUserData");
    EXPECT_EQ(engine::json::dump(LastRequest()["MAIL"]), R"({"2":null})")
        << "only the mail past its end; the one ending this millisecond is still live";
    EXPECT_TRUE(mail->m_ListSlot.empty()) << "the list waits for the clean-up";
    // A null under an id in the reply removes that mail, after which the waiting list is filled.
    Answer(R"({"MAIL": {"2": null}})");
    EXPECT_EQ(Listed(mail), (std::vector<std::int64_t>{4, 3, 1}));
}

TEST_F(MailScreenTest, ObtainAllSkipsTheInvalidMailAndShowsEachGrantOnce) {
    // Mails 1 and 3 are already opened and hold rewards, while mail 2 ended long before the clock
    // and is removed by the clean-up on opening.
    SetMails(R"({"1": {"MAIL_ID": 1, "OPEN_DT": 5, "REWARD": [{"ITEM_CODE": 200, "QTY": 10}]},
                "2": {"MAIL_ID": 2, "EDDT": 10, "REWARD": [{"ITEM_CODE": 201, "QTY": 1}]},
                "3": {"MAIL_ID": 3, "OPEN_DT": 5, "REWARD": [{"ITEM_CODE": 200, "QTY": 5}, {"ITEM_CODE": 211, "QTY": 1}]}})");
    UIMail* mail = OpenMailbox();
    Answer(R"({"MAIL": {"2": null}})");
    ASSERT_EQ(Listed(mail).size(), 2u);

    mail->OnTouchObtainAll();
    ASSERT_EQ(functions.m_Calls.back().m_Name, "onUpdateUserData") << "obtain all refreshes first";
    // The single call is still the clean-up sent on opening, so neither a second refresh nor an
    // open request was added.
    EXPECT_EQ(functions.m_Calls.size(), 1u) << "nothing invalid left: the refresh sends nothing";
    game->step(1);
    UIMailPopup* popup = gm().GetObject<UIMailPopup>();
    ASSERT_NE(popup, nullptr) << "every obtainable mail is opened already: no open request";
    EXPECT_TRUE(popup->IsAggregate());
    ASSERT_EQ(popup->m_ListSlot.size(), 2u);
    // Item 200 comes from both mails, 10 + 5 = 15, and item 211 from mail 3 alone, which makes two
    // slots for three reward entries.
    EXPECT_EQ(popup->m_ListSlot[0]->GetData().QTY, 15) << "the rewards summed per item";

    popup->OnTouch();
    game->step(1);
    ASSERT_EQ(functions.m_Calls.back().m_Name, "mail");
    auto request = LastRequest();
    EXPECT_EQ(request["API_TYPE"], 2);
    EXPECT_FALSE(request.contains("MAIL_ID")) << "all mail";
    Answer(R"({"OBTAIN_ITEM": {"200": {"ITEM_CODE": 200, "QTY": 15}, "211": {"ITEM_CODE": 211, "QTY": 1}},
               "ITEM": {"200": {"ITEM_CODE": 200, "QTY": 15}, "211": {"ITEM_CODE": 211, "QTY": 1}},
               "MAIL": {"1": {"OBTAIN_DT": 9}, "3": {"OBTAIN_DT": 9}}})");
    EXPECT_FALSE(gm().HasKey<UIMailPopup>()) << "the aggregate closes";
    UIItemPopup* items = gm().GetObject<UIItemPopup>();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Shown().ITEM_CODE, 200);
    // The entry on screen is not counted in the queue: with 200 showing, only 211 waits.
    EXPECT_EQ(items->m_Queue.size(), 1u);
}

TEST_F(MailScreenTest, AChoiceBoxNeedsExactlyItsCountOfPicks) {
    // Item 701 is a choice box: collecting it opens a selection with four options, of which two
    // must be picked.
    SetMails(R"({"7": {"MAIL_ID": 7, "OPEN_DT": 5, "REWARD": [{"ITEM_CODE": 701, "QTY": 1}]}})");
    UIMail* mail = OpenMailbox();
    ASSERT_NE(mail, nullptr);
    ASSERT_EQ(mail->m_ListSlot.size(), 1u);
    mail->m_ListSlot[0]->OnTouch();  // already opened: no request
    game->step(1);
    UIMailPopup* popup = gm().GetObject<UIMailPopup>();
    ASSERT_NE(popup, nullptr);
    popup->OnTouch();
    game->step(1);
    UIMailSelectPopup* select = gm().GetObject<UIMailSelectPopup>();
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->m_ListSlot.size(), 4u);

    // A confirm with one pick only toasts and leaves the selection open, so the next picks add to
    // the first.
    select->OnTouchSlot(select->m_ListSlot[0]);
    select->OnTouch();
    EXPECT_EQ(toasts.back(), UIMailSelectPopup::kTEXT_CHOOSE_COUNT) << "one pick of two";
    select->OnTouchSlot(select->m_ListSlot[1]);
    select->OnTouchSlot(select->m_ListSlot[2]);
    EXPECT_EQ(toasts.back(), UIMailSelectPopup::kTEXT_NO_MORE) << "a third pick is refused";
    // The refused third touch neither replaces an earlier pick nor counts, so the confirm below
    // goes through with slots 0 and 1.
    EXPECT_EQ(select->SelectedCount(), 2);
    select->OnTouch();
    game->step(2);
    EXPECT_FALSE(gm().HasKey<UIMailSelectPopup>());
    ASSERT_EQ(functions.m_Calls.back().m_Name, "mail");
    auto request = LastRequest();
    EXPECT_EQ(request["MAIL_ID"], "7");
    // The picks are nested under the mail id and then under "0" and "1", each with its item and
    // quantity. Slot 2 must not appear.
    EXPECT_EQ(engine::json::dump(request["SELECTED_ITEM"]),
              R"({"7":{"0":{"ITEM_CODE":401,"QTY":1},"1":{"ITEM_CODE":201,"QTY":2}}})");
}

TEST_F(MailScreenTest, BackingOutOfAChoiceBoxCollectsNothing) {
    SetMails(R"({"7": {"MAIL_ID": 7, "OPEN_DT": 5, "REWARD": [{"ITEM_CODE": 701, "QTY": 1}]}})");
    UIMail* mail = OpenMailbox();
    mail->m_ListSlot.at(0)->OnTouch();
    game->step(1);
    gm().GetObject<UIMailPopup>()->OnTouch();
    game->step(1);
    // Counted just before backing out, so the check below does not depend on what opening the mail
    // may have sent.
    const size_t calls = functions.m_Calls.size();
    gm().GetObject<UIMailSelectPopup>()->OnEscapeEvent();
    game->step(3);
    EXPECT_EQ(functions.m_Calls.size(), calls);
    ASSERT_TRUE(gm().HasKey<UIMailPopup>());
    // The mail popup must also leave its choosing state, not just stay open, when the selection is
    // cancelled.
    EXPECT_FALSE(gm().GetObject<UIMailPopup>()->IsChoosing());
}

TEST_F(MailScreenTest, ACollectedMailShowsDisabledRewardsAndItsButtonDeletes) {
    // Item 99999 is not a known item, yet its mail must still be listed and survive the refresh.
    SetMails(R"({"5": {"MAIL_ID": 5, "OPEN_DT": 5, "OBTAIN_DT": 6, "REWARD": [{"ITEM_CODE": 200, "QTY": 1}]},
                "6": {"MAIL_ID": 6, "REWARD": [{"ITEM_CODE": 99999, "QTY": 1}]}})");
    UIMail* mail = OpenMailbox();
    ASSERT_EQ(mail->m_ListSlot.size(), 2u);
    // Newest first puts mail 6 in slot 0, so slot 1 is the collected mail 5. It is already opened,
    // so its popup comes without an open request.
    mail->m_ListSlot[1]->OnTouch();
    game->step(1);
    UIMailPopup* popup = gm().GetObject<UIMailPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->HasSomethingToObtain());
    ASSERT_EQ(popup->m_ListSlot.size(), 1u);
    EXPECT_TRUE(popup->m_ListSlot[0]->m_RootOfDisable->activeSelf());
    popup->OnTouch();
    // Read without stepping a frame: the touch itself sends the request. Type 3 with an id deletes
    // one mail, where collecting uses type 2.
    auto request = LastRequest();
    EXPECT_EQ(request["API_TYPE"], 3);
    EXPECT_EQ(request["MAIL_ID"], "5");
    Answer(R"({"MAIL": {"5": null}})");
    EXPECT_FALSE(gm().HasKey<UIMailPopup>());
    EXPECT_EQ(Listed(mail), std::vector<std::int64_t>{6})
        << "the mailbox refreshes; the unknown item's mail stays";
}

TEST_F(MailScreenTest, DeleteAllWithNothingFinishedOnlyToasts) {
    // The mail has no end, so opening sends no clean-up, and its reward is uncollected, so it
    // cannot be deleted. The call list therefore stays empty throughout.
    SetMails(R"({"1": {"MAIL_ID": 1, "REWARD": [{"ITEM_CODE": 200, "QTY": 1}]}})");
    UIMail* mail = OpenMailbox();
    mail->OnTouchDeleteAll();
    EXPECT_TRUE(functions.m_Calls.empty());
    EXPECT_EQ(toasts.back(), UIMail::kTEXT_NOTHING_TO_DELETE);
}

}  // namespace
