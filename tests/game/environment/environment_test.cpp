#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/calendar.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/frame/popups/ui_popup_button.h"
#include "tests/game/environment/environment_fixture.h"

namespace {

// Every notice a stand-in screen received, as "Class:Value".
std::vector<std::string>& Received() {
    static std::vector<std::string> notes;
    return notes;
}

class NoteLayer : public SLayer {
    ENGINE_COMPONENT(NoteLayer, SLayer)
public:
    void Notify(EnumValue value) override {
        Received().push_back(std::string(type().m_Name) + ":" + std::string(value.m_Name));
    }
};
// Stand-ins under the class names of the screens the record talks to.
class UITopBar : public NoteLayer {
    ENGINE_COMPONENT(UITopBar, NoteLayer)
};
class UIShop : public NoteLayer {
    ENGINE_COMPONENT(UIShop, NoteLayer)
};
class UILobby : public NoteLayer {
    ENGINE_COMPONENT(UILobby, NoteLayer)
};

template <class T>
void PushStandIn() {
    std::string path = std::string("Test/") + T::staticType().m_Name;
    engine::Resources::registerTemplate(path, [](engine::GameObject* parent) {
        engine::GameObject* object = engine::GameObject::create(T::staticType().m_Name, parent);
        object->addComponent<engine::ui::Panel>()->setDepth(10);
        object->addComponent<T>();
        return object;
    });
    GameManager::Instance()->Push<T>(path);
}

class NoticeTest : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        // The list outlives a single test, so notes from an earlier one are dropped here.
        Received().clear();
    }
};

TEST_F(NoticeTest, EachNoticeReachesTheScreenRegisteredUnderItsClass) {
    PushStandIn<UITopBar>();
    PushStandIn<UIShop>();
    PushStandIn<UILobby>();
    struct Case {
        UserNotice m_Notice;
        const char* m_Expected;
    };
    const Case cases[] = {
        {UserNotice::TopBarUpdateCash, "UITopBar:UpdateCash"},
        {UserNotice::TopBarUpdateHint, "UITopBar:UpdateHint"},
        {UserNotice::TopBarUpdateTicket, "UITopBar:UpdateTicket"},
        {UserNotice::ShopRefreshTopBar, "UIShop:RefreshTopBar"},
        {UserNotice::ShopShowPackage, "UIShop:ShowPackage"},
        {UserNotice::LobbyCheckNewMail, "UILobby:CheckNewMail"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison also fails when a second screen hears the
        // notice.
        Received().clear();
        Environment().Notify(c.m_Notice);
        EXPECT_EQ(Received(), std::vector<std::string>{c.m_Expected}) << engine::enumName(c.m_Notice);
    }
}

TEST_F(NoticeTest, NoticeForAScreenThatIsNotRegisteredChangesNothing) {
    PushStandIn<UITopBar>();
    for (UserNotice notice :
         {UserNotice::ShopRefreshTopBar, UserNotice::ShopShowPackage, UserNotice::LobbyCheckNewMail}) {
        Environment().Notify(notice);
    }
    EXPECT_TRUE(Received().empty());

    // The shop is pushed and popped again, so this covers a screen that was registered once,
    // besides the ones that never were.
    PushStandIn<UIShop>();
    GameManager::Instance()->Pop<UIShop>();
    Environment().Notify(UserNotice::ShopShowPackage);
    EXPECT_TRUE(Received().empty()) << "a popped screen hears nothing";
    // The top bar still hears its own notice, which shows that the empty list above isn't due to
    // notices having stopped altogether.
    Environment().Notify(UserNotice::TopBarUpdateHint);
    EXPECT_EQ(Received(), std::vector<std::string>{"UITopBar:UpdateHint"});
}

TEST_F(NoticeTest, PurchaseOfTheSignedInUserTellsTheLobbyAndReportsThePurchase) {
    PushStandIn<UILobby>();
    std::vector<int> reported;
    // Captures a local by reference; the fixture's TearDown clears the hooks.
    GameEnvironmentHooks::Get().m_ReportPurchase = [&](int index) { reported.push_back(index); };
    SetStatus(1'000'000);
    SignIn(R"({"NAME": "Mina"})");
    // The id from this hook has to turn up as "UUID" in the argument of the purchase call.
    GameEnvironmentHooks::Get().m_UserId = [] { return std::string("uid-7"); };
    int done = 0;
    Network().ReqPurchase(17, [&] { ++done; });
    // At this point the call is only recorded. The callback, the report and the notice to the
    // lobby are checked after the answer.
    ASSERT_EQ(m_Functions.m_Calls.size(), 1u);
    EXPECT_EQ((*engine::json::parse(m_Functions.m_Calls[0].m_Argument))["UUID"], "uid-7");
    Answer(0, R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 5}}})");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(reported, std::vector<int>{17});
    EXPECT_EQ(Received(), std::vector<std::string>{"UILobby:CheckNewMail"});
}

TEST_F(EnvironmentTest, OverlayStaysUpUntilTheLastRunningCallEnds) {
    GameManager* gm = GameManager::Instance();
    EXPECT_FALSE(gm->IsActive<UINetworkProgress>());
    std::vector<bool> ended;
    // Notes whether each call ended in an error, in the order in which the calls end.
    auto note = [&](NetworkManager::Json*, bool isError) { ended.push_back(isError); };
    Network().Request("story", NetworkManager::Json::object(), note);
    EXPECT_TRUE(gm->IsActive<UINetworkProgress>()) << "shown while the call runs";
    Network().Request("mail", NetworkManager::Json::object(), note);

    // The first of two calls ends while the second still runs, so an overlay that closed on any
    // answer would fail the next check.
    Answer(0, "{}");
    EXPECT_EQ(ended, std::vector<bool>{false});
    EXPECT_TRUE(gm->IsActive<UINetworkProgress>()) << "the second call still runs";

    m_Functions.fail(1, {"unreachable"});
    // fail() doesn't step the game as Answer() does, so the frames in which the call routine sees
    // the failure are run here.
    m_Game.step(2);
    EXPECT_EQ(ended, (std::vector<bool>{false, true}));
    EXPECT_FALSE(gm->IsActive<UINetworkProgress>()) << "hidden once no call runs";
    EXPECT_EQ(Environment().RunningRequests(), 0);
}

TEST_F(EnvironmentTest, OnlyTheDuplicateAccessErrorShowsTheLockedQuitPopup) {
    // The popup's text comes from this table entry, so the test loads it before the error arrives.
    TextManager::Instance()->LoadBundleTextFile(
        R"([{"INDEX": 999999, "SCRIPT": {"ENGLISH": "This account is in use on another device."}}])");
    SetStatus(1'000'000);
    SignIn(R"({"NAME": "Mina"})");
    struct Case {
        int m_Code;
        bool m_Popup;
    };
    // The quitting case last: it ends the app.
    const Case cases[] = {{5000, false}, {7000, false}, {9000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Code);
        int continued = 0;
        // The number of calls so far is the index of the next one, which keeps the answer matched
        // to its call in every round of the loop.
        std::size_t call = m_Functions.m_Calls.size();
        Network().ReqUseHint([&] { ++continued; });
        Answer(call, R"({"ERROR": {"CODE": )" + std::to_string(c.m_Code) + R"(, "INDEX": 3}})");
        // An error answer must not run the caller's callback, whatever its code.
        EXPECT_EQ(continued, 0);
        EXPECT_FALSE(GameManager::Instance()->IsActive<UINetworkProgress>());
        UIPopUp* popup = OpenPopup();
        // Compares presence with the expectation, so an unexpected popup fails as well as a
        // missing one.
        ASSERT_EQ(popup != nullptr, c.m_Popup);
        if (!popup)
            continue;
        EXPECT_EQ(popup->m_LabelText->text(), "This account is in use on another device.");
        m_Game.pressBack();
        m_Game.step();
        EXPECT_EQ(OpenPopup(), popup) << "the back key cannot close it";
        EXPECT_FALSE(m_Game.app().hasQuit());
        // A single button means that quitting is the only choice offered.
        ASSERT_EQ(popup->m_ButtonList.size(), 1u);
        popup->m_ButtonList[0]->m_Button->click();
        m_Game.step();
        EXPECT_TRUE(m_Game.app().hasQuit()) << "its button quits";
    }
}

TEST_F(EnvironmentTest, MissingItemShowsTheServerTextToastAndOpensTheShopOnlyWhenClosed) {
    TextManager::Instance()->LoadBundleTextFile(
        R"([{"INDEX": 2046, "SCRIPT": {"ENGLISH": "Not enough gems."}}])");
    Received().clear();
    SetStatus(1'000'000);
    // The user owns 3 gems: asking for 10 fails in both cases of the table, and asking for 3
    // succeeds at the end.
    SignIn(R"({"ITEM": {"200": {"ITEM_CODE": 200, "QTY": 3}}})");
    int pushed = 0;
    GameEnvironmentHooks::Get().m_PushShop = [&] { ++pushed; };

    struct Case {
        const char* m_Name;
        bool m_ShopOpen;
        int m_Pushes;
    };
    const Case cases[] = {{"shop closed", false, 1}, {"shop open", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        pushed = 0;
        Received().clear();
        if (c.m_ShopOpen)
            PushStandIn<UIShop>();
        // The text, the push and the notice checked below all follow from this one call. With the
        // shop closed the hook is called once; with it open the hook stays silent and the shop
        // hears ShowPackage instead.
        EXPECT_FALSE(Data().HasItemQty(DataManager::kITEM_GEM, 10, true));
        EXPECT_EQ(pushed, c.m_Pushes);
        UIToast* toast = engine::GameObject::findFirst<UIToast>(false);
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->m_LabelText->text(), "Not enough gems.");
        // Ends the toast by hand, so that the next round finds its own toast and the last check
        // finds none.
        toast->EndCallback();
        if (c.m_ShopOpen) {
            EXPECT_EQ(Received(), std::vector<std::string>{"UIShop:ShowPackage"});
        }
    }
    // Owning exactly the amount asked for is enough, so 3 of 3 passes.
    EXPECT_TRUE(Data().HasItemQty(DataManager::kITEM_GEM, 3, true));
    EXPECT_EQ(engine::GameObject::findFirst<UIToast>(false), nullptr) << "enough: no toast";
}

TEST_F(EnvironmentTest, SaleWindowsFollowTheServerClock) {
    // Asks the table manager whether a sale from start to end, in epoch milliseconds, is running
    // now.
    auto inWindow = [](std::int64_t start, std::int64_t end) {
        CurrencySaleData sale;
        sale.UNIXTIME.STDT = start;
        sale.UNIXTIME.EDDT = end;
        return TableManager::Instance()->IsOfferwallEvent(sale);
    };
    const std::int64_t device = engine::systemNowEpochMs();
    // The window reaches one hour to either side of the device clock, wide enough for the test's
    // own running time not to matter.
    EXPECT_TRUE(inWindow(device - 3'600'000, device + 3'600'000)) << "the device clock before any status";
    EXPECT_FALSE(inWindow(0, 1'000'500));

    SetStatus(1'000'000);
    // The server time 1'000'000 lies inside this window, while the one around the device clock no
    // longer counts.
    EXPECT_TRUE(inWindow(900'000, 1'000'500));
    EXPECT_FALSE(inWindow(device - 3'600'000, device + 3'600'000));
    m_Game.step(60);  // one second on the screen stack's tick
    // After a second the server time is about 1'001'000: past the end at 1'000'500 but between
    // 1'000'900 and 1'001'100.
    EXPECT_FALSE(inWindow(900'000, 1'000'500));
    EXPECT_TRUE(inWindow(1'000'900, 1'001'100));
    EXPECT_EQ(Environment().ServerNow(), Network().GetCurrentTime());

    // An answer with a server time moves the clock to it and restarts the tick.
    SignIn(R"({"NAME": "Mina"})");
    Network().ReqUseHint(nullptr);
    // The call just made is the last in the list. Its answer moves the time to 5'000'000, inside
    // the first window below and past the second.
    Answer(m_Functions.m_Calls.size() - 1, R"({"SERVER": {"DT": 5000000}})");
    EXPECT_TRUE(inWindow(4'999'000, 5'000'100));
    EXPECT_FALSE(inWindow(900'000, 1'001'100));
}

}  // namespace
