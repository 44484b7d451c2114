/*
 * Runs the lobby screen, its bars and its popups inside a stepped game and checks what the player
 * would see, hear or send. A typical test describes a player with PlayerFacts, opens the lobby
 * through the fixture, acts by touch handlers, drags or notifications, steps frames, then reads
 * the widgets. Toasts, sounds, story starts and server calls are read back from recorders the
 * fixture inherits, and several tests clear these midway to see just the latest effects. Rules
 * that need no screen, such as the swipe result, are checked as tables of static calls. Order
 * matters throughout: the player record and the popup templates have to be in place before the
 * lobby opens, because opening already acts on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "engine/ui/label.h"

#include "engine/core/log.h"
#include "engine/ui/panel.h"
#include "engine/ui/root_fit.h"
#include "engine/ui/tween.h"
#include "engine/ui/widget.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_fade.h"
#include "game/frame/preference_manager.h"
#include "game/screens/common/ui_asset_direction.h"
#include "game/screens/episode/ui_episode.h"
#include "game/screens/episode/ui_episode_reward_popup.h"
#include "game/screens/lobby/ui_input_name.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_lobby_character.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/services/app_review_manager.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

using kSTATE = UILobbyNav::kSTATE;

// Stand-ins for the arrival popups, registered under their real paths; each notes its arrival.
class ArrivalAttendance : public SLayer {
    ENGINE_COMPONENT(ArrivalAttendance, SLayer)
public:
    void DisposeObject() override { SLayer::DisposeObject(); }
};
// A type of its own although its body matches the other two: CloseArrival looks a popup up by
// type, so a shared class could not tell which one is open.
class ArrivalNotice : public SLayer {
    ENGINE_COMPONENT(ArrivalNotice, SLayer)
public:
    void DisposeObject() override { SLayer::DisposeObject(); }
};
class ArrivalSale : public SLayer {
    ENGINE_COMPONENT(ArrivalSale, SLayer)
public:
    void DisposeObject() override { SLayer::DisposeObject(); }
};

struct LobbyTest : ScreenFixture {
    // Null until OpenLobby fills it from the pool manager; the fixture does not own the object.
    // Tests that touch it must open the lobby first.
    UILobby* lobby = nullptr;
    // Notes in the order the popups were created. Registering a template adds nothing here; the
    // entry comes when the template is built.
    std::vector<std::string> arrivals;

    template <class T>
    void RegisterArrival(const char* path, const char* note) {
        // The lambda keeps the fixture and the bare note pointer, so both must still be alive
        // whenever the template is built. The callers pass string literals, which last for the
        // whole run.
        engine::Resources::registerTemplate(path, [this, note](engine::GameObject* parent) {
            engine::GameObject* o = engine::GameObject::create(note, parent);
            o->addComponent<engine::ui::Panel>()->setDepth(450);
            o->addComponent<T>();
            arrivals.emplace_back(note);
            return o;
        });
    }
    // Call this before OpenLobby: the first due popup has already been created when that returns,
    // so a template registered later would miss it.
    void RegisterArrivals() {
        RegisterArrival<ArrivalAttendance>(Constants::kPATH_UI_ATTENDANCE, "Attendance");
        RegisterArrival<ArrivalNotice>(Constants::kPATH_UI_NOTICE, "Notice");
        RegisterArrival<ArrivalSale>(Constants::kPATH_UI_CURRENCY_SALE_POP_UP, "CurrencySale");
    }
    // Closes the arrival popup on top (its closing opens the next one).
    template <class T>
    bool CloseArrival() {
        // Reports a missing popup as false instead of popping it, so the ASSERT_TRUE at the call
        // stops the test at the step where the queue went wrong.
        if (!gm().HasKey<T>())
            return false;
        gm().Pop<T>();
        return true;
    }
    // The record is set before the push because the lobby decides on opening whether to enter the
    // story and which popups are due. gtest's ASSERT macros need a function returning void, so the
    // lobby is handed over through the field.
    void OpenLobby(const PlayerFacts& facts) {
        SetPlayer(facts);
        gm().Push<UILobby>(Constants::kPATH_UI_LOBBY);
        lobby = gm().GetObject<UILobby>();
        ASSERT_NE(lobby, nullptr);
        game->step(1);
    }
    UILobbyNav* nav() { return gm().GetObject<UILobbyNav>(); }
    // The strip moves against the player's direction of travel: 280 at the wardrobe, 0 at the
    // lobby, -800 at the rooms and -1080 at the diary.
    float StripX() { return lobby->m_Strip->transform().localPosition().x; }
    // Lets the strip tween and the touch blocker finish.
    void Settle() { game->step(30); }
    // A negative dx drags the finger left and leads to the next panel on the right. The drag is
    // purely horizontal. Tests call Settle afterwards, before they read the state or the strip
    // position.
    void Swipe(float dx) {
        engine::Vec2 from{360, 640};
        game->platform().input().drag(from, {from.x + dx, from.y}, 3);
        game->step(10);
    }
};

// A player past the prologue, with episodes 100 and 101 cleared, for whom no panel is locked.
// Tests start from this and change just the fact they are about.
PlayerFacts Cleared() {
    PlayerFacts f;
    f.scene = 2;
    f.clears = {{100, 1}, {101, 1}};
    // Equal to the DT that the queue test gives the server data, so attendance counts as done.
    // Tests that want it due set this to 0.
    f.attendanceDT = 1000000;
    return f;
}

TEST_F(LobbyTest, StoryButtonLookFollowsTheNextEpisodesKind) {
    struct Case {
        int m_Type;
        UILobby::kSTORY_BUTTON m_Button;
    };
    // Several types share a look: 0, 1, 3 and 6 give the plain episode button, 4 and 7 both give
    // the ending one, while 2 and 5 have looks of their own.
    const Case kinds[] = {{0, UILobby::kSTORY_BUTTON::Episode},  {1, UILobby::kSTORY_BUTTON::Episode},
                          {2, UILobby::kSTORY_BUTTON::Critical}, {3, UILobby::kSTORY_BUTTON::Episode},
                          {4, UILobby::kSTORY_BUTTON::Ending},   {5, UILobby::kSTORY_BUTTON::Special},
                          {6, UILobby::kSTORY_BUTTON::Episode},  {7, UILobby::kSTORY_BUTTON::Ending}};
    for (const Case& c : kinds)
        EXPECT_EQ(UILobby::StoryButtonOf(c.m_Type), c.m_Button) << "type " << c.m_Type;

    // On the demo story line: the button shown and the main-episode reward line.
    struct Scene {
        int m_Scene;
        UILobby::kSTORY_BUTTON m_Button;
        bool m_RewardLine;
    };
    const Scene scenes[] = {{1, UILobby::kSTORY_BUTTON::Episode, true},
                            {3, UILobby::kSTORY_BUTTON::Critical, false},
                            {5, UILobby::kSTORY_BUTTON::Special, false},
                            {7, UILobby::kSTORY_BUTTON::Ending, false}};
    PlayerFacts f = Cleared();
    OpenLobby(f);
    for (const Scene& s : scenes) {
        f.scene = s.m_Scene;
        // The lobby stays open through the loop. Swapping the record and then notifying proves
        // that the button is worked out again from the record, not kept from the moment of
        // opening.
        SetPlayer(f);
        lobby->Notify(UILobby::kNOTIFY::UpdateStoryButton);
        EXPECT_EQ(lobby->ShownStoryButton(), static_cast<int>(s.m_Button)) << "scene " << s.m_Scene;
        EXPECT_EQ(lobby->m_LabelOfMainReward->gameObject().activeSelf(), s.m_RewardLine)
            << "scene " << s.m_Scene;
        if (s.m_RewardLine) {
            EXPECT_NE(lobby->m_LabelOfMainReward->text().find("3"), std::string::npos)
                << "text 1520 with the main-episode reward value";
        }
    }
}

TEST_F(LobbyTest, ANewPlayerGoesStraightIntoTheStory) {
    PlayerFacts f;
    f.scene = 0;
    f.round = 0;
    f.name = "";
    OpenLobby(f);
    // The story start was requested while the lobby was opening, with no touch from the player.
    EXPECT_EQ(enterNext, 1);
    EXPECT_FALSE(lobby->gameObject().activeSelf()) << "the lobby is not shown first";
    // Holds the callback given with the start request. Running it by hand plays the part of a
    // story that started, after which the bars must be hidden along with the lobby.
    ASSERT_TRUE(lastEnterSuccess);
    lastEnterSuccess();
    EXPECT_FALSE(lobby->gameObject().activeSelf());
    EXPECT_FALSE(nav()->gameObject().activeSelf()) << "the bars hide with the lobby";
}

TEST_F(LobbyTest, AStoryThatNeverStartsGivesTheLobbyBack) {
    PlayerFacts f;
    f.scene = 0;
    f.round = 0;
    OpenLobby(f);
    ASSERT_EQ(enterNext, 1);
    // The start request failed: the success callback never runs.
    game->step(static_cast<int>(UILobby::kENTRY_WATCH_SECONDS * 60) + 10);
    // The steps above cover the watch time at 60 frames a second plus ten frames of slack. No
    // callback was run, so the passing of time alone must have brought the lobby back.
    EXPECT_TRUE(lobby->gameObject().activeSelf());
    lobby->OnTouchChapter();
    EXPECT_TRUE(gm().IsActive<UIEpisode>()) << "the story button still works";
}

TEST_F(LobbyTest, ArrivalPopupsOpenInOrderEachAfterThePreviousCloses) {
    RegisterArrivals();
    PlayerFacts f = Cleared();
    f.attendanceDT = 0;  // attendance due
    OpenLobby(f);
    // All three are due, yet just the first exists: the queue creates a popup when its turn comes,
    // not ahead of time.
    EXPECT_EQ(arrivals, (std::vector<std::string>{"Attendance"}));
    ASSERT_TRUE(CloseArrival<ArrivalAttendance>());
    // No frame is stepped between the closing and this check, so the next popup has to be created
    // within the pop itself.
    EXPECT_EQ(arrivals, (std::vector<std::string>{"Attendance", "Notice"}));
    ASSERT_TRUE(CloseArrival<ArrivalNotice>());
    EXPECT_EQ(arrivals, (std::vector<std::string>{"Attendance", "Notice", "CurrencySale"}));
    ASSERT_TRUE(CloseArrival<ArrivalSale>());
    EXPECT_EQ(arrivals.size(), 3u) << "the queue is empty";

    // Shown again within the notice interval: attendance still due, the notice skipped.
    arrivals.clear();
    // Starts the queue afresh. Attendance comes up again because the record still holds 0; closing
    // the test popup does not mark it as attended.
    lobby->ShowLobbyPopup();
    ASSERT_TRUE(CloseArrival<ArrivalAttendance>());
    EXPECT_EQ(arrivals, (std::vector<std::string>{"Attendance", "CurrencySale"}));
}

TEST_F(LobbyTest, ArrivalQueueSkipsWhatIsNotDueAndWaitsForTheLobbyPanel) {
    RegisterArrivals();
    // Must come before OpenLobby, which runs the queue. The DT matches the attendance in Cleared
    // and rules out that popup, the review version rules out the notice, and the sale is what
    // remains.
    DataManager::Instance().SetServerData(*engine::json::parse(R"({"DT": 1000000, "REVIEW_VERSION": 8})"));
    OpenLobby(Cleared());
    EXPECT_EQ(arrivals, (std::vector<std::string>{"CurrencySale"}))
        << "attended today; a client under review";
    ASSERT_TRUE(CloseArrival<ArrivalSale>());

    arrivals.clear();
    engine::LogCapture log;
    nav()->OnTouchWardrove();
    Settle();
    // The strip now rests on the wardrobe, so the call is dropped with a log line instead of
    // opening a popup over another panel.
    lobby->ShowLobbyPopup();
    EXPECT_TRUE(arrivals.empty());
    EXPECT_TRUE(log.contains("Ignore ShowLobbyPopup : lobbyNavState : Wardrobe"));
}

// The panels lie in the order patrol, wardrobe, lobby, room, diary, and a positive dx goes one
// step towards patrol. At either end, or with dx 0, the result is None. Patrol and room need the
// prologue cleared, while wardrobe and lobby stay open: from the lobby without the clear, -50
// gives Locked but 50 gives Wardrobe.
TEST_F(LobbyTest, SwipeTable) {
    struct Case {
        kSTATE m_State;
        float m_Dx;
        bool m_Cleared;
        UILobbyNav::kSWIPE m_Result;
    };
    using S = UILobbyNav::kSWIPE;
    const Case cases[] = {
        {kSTATE::Patrol, 50, true, S::None},      {kSTATE::Patrol, -50, true, S::Wardrobe},
        {kSTATE::Wardrobe, 50, true, S::Patrol},  {kSTATE::Wardrobe, 50, false, S::Locked},
        {kSTATE::Wardrobe, -50, false, S::Lobby}, {kSTATE::Lobby, 50, false, S::Wardrobe},
        {kSTATE::Lobby, -50, true, S::Room},      {kSTATE::Lobby, -50, false, S::Locked},
        {kSTATE::Room, 50, true, S::Lobby},       {kSTATE::Room, -50, true, S::Diary},
        {kSTATE::Diary, 50, true, S::Room},       {kSTATE::Diary, -50, true, S::None},
        {kSTATE::Lobby, 0, true, S::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UILobbyNav::SwipeOf(c.m_State, c.m_Dx, c.m_Cleared), c.m_Result)
            << static_cast<int>(c.m_State) << " dx " << c.m_Dx << " cleared " << c.m_Cleared;
}

TEST_F(LobbyTest, NavigationMovesTheStripWithTapsAndSwipes) {
    OpenLobby(Cleared());
    EXPECT_EQ(nav()->STATE(), kSTATE::Lobby);
    EXPECT_TRUE(nav()->CheckResult(UILobbyNav::kNOTIFY::CheckLobby));

    nav()->OnTouchWardrove();
    // Has to be read before Settle, which gives the blocker time to go away again.
    EXPECT_TRUE(gm().HasKey<UITouchIgnore>()) << "touches are blocked while the strip moves";
    Settle();
    EXPECT_EQ(nav()->STATE(), kSTATE::Wardrobe);
    EXPECT_TRUE(nav()->CheckResult(UILobbyNav::kNOTIFY::CheckWardrobe));
    EXPECT_FLOAT_EQ(StripX(), 280);
    EXPECT_FALSE(lobby->m_RootOfGUI->activeSelf()) << "the lobby's buttons hide off the lobby panel";
    // Index 1 is the wardrobe's button and index 2 the lobby's, so this checks both that the new
    // one is selected and that the old one is released.
    EXPECT_TRUE(nav()->lobbyButtons[1]->IsSelected());
    EXPECT_FALSE(nav()->lobbyButtons[2]->IsSelected());

    Swipe(-60);  // finger to the left: back to the lobby
    Settle();
    EXPECT_EQ(nav()->STATE(), kSTATE::Lobby);
    EXPECT_FLOAT_EQ(StripX(), 0);
    EXPECT_TRUE(lobby->m_RootOfGUI->activeSelf());

    // Drops the sounds of the earlier moves, so the check below sees that one swipe makes exactly
    // one confirm sound.
    effects.clear();
    Swipe(-60);  // to the rooms
    Settle();
    EXPECT_EQ(nav()->STATE(), kSTATE::Room);
    EXPECT_FLOAT_EQ(StripX(), -800);
    EXPECT_EQ(effects, (std::vector<kSFX>{kSFX::CONFIRM}));
    Swipe(-60);
    Settle();
    EXPECT_EQ(nav()->STATE(), kSTATE::Diary);
    effects.clear();
    Swipe(-60);  // nothing further left: no move, still the confirm sound
    Settle();
    EXPECT_EQ(nav()->STATE(), kSTATE::Diary);
    EXPECT_FLOAT_EQ(StripX(), -1080);
    EXPECT_EQ(effects, (std::vector<kSFX>{kSFX::CONFIRM}));

    // Goes from the diary straight to the lobby, passing over the rooms, which neighbouring swipes
    // could not do in one step.
    nav()->Notify(UILobbyNav::kNOTIFY::ShowLobby);
    Settle();
    EXPECT_EQ(nav()->STATE(), kSTATE::Lobby);
}

TEST_F(LobbyTest, LockedPanelsBeforeThePrologueIsCleared) {
    PlayerFacts f;
    f.scene = 1;  // the prologue was passed but its clear is not recorded
    OpenLobby(f);
    // Not every button need have a lock object, hence the null check; those that have one must
    // show it here.
    for (LobbyNavButton* button : nav()->lobbyButtons) {
        if (button->m_Lock) {
            EXPECT_TRUE(button->m_Lock->activeSelf());
        }
    }
    // Each refused tap gives one toast and one lock sound and leaves the state alone, so three
    // taps must give exactly three of both.
    nav()->OnTouchRoom();
    nav()->OnTouchDiary();
    nav()->OnTouchPatrol();
    EXPECT_EQ(nav()->STATE(), kSTATE::Lobby);
    EXPECT_EQ(toasts, (std::vector<int>{1041, 1041, 1041}));
    EXPECT_EQ(effects, (std::vector<kSFX>{kSFX::LOCK, kSFX::LOCK, kSFX::LOCK}));

    toasts.clear();
    effects.clear();
    Swipe(-60);
    Settle();
    EXPECT_EQ(nav()->STATE(), kSTATE::Lobby);
    EXPECT_EQ(toasts, (std::vector<int>{1041}));
    // A refused swipe makes two sounds where a refused tap makes one. The confirm sound belongs to
    // the swipe itself and comes even when nothing moves, as it does at the diary's end.
    EXPECT_EQ(effects, (std::vector<kSFX>{kSFX::LOCK, kSFX::CONFIRM}));
}

TEST_F(LobbyTest, SwipesAreIgnoredUnderAPopup) {
    OpenLobby(Cleared());
    // A screen over the lobby.
    PlayerFacts f = Cleared();
    f.rewardScene = 2;
    SetPlayer(f);
    gm().Push<UIEpisodeRewardPopup>(Constants::kPATH_UI_EPISODE_REWARD_POPUP);
    game->step(1);
    // To the right of the lobby drag lies the wardrobe, a panel that is never locked, so staying
    // put can be due to the screen on top alone. The same swipe is repeated at the end, where it
    // must work.
    Swipe(60);
    Settle();
    EXPECT_EQ(nav()->STATE(), kSTATE::Lobby);
    gm().Pop<UIEpisodeRewardPopup>();
    game->step(1);

    // A generic popup over the lobby (the quit question).
    game->pressBack();
    game->step(1);
    ASSERT_NE(OpenPopup(), nullptr);
    Swipe(60);
    Settle();
    EXPECT_EQ(nav()->STATE(), kSTATE::Lobby);
    // Button 0 answers no, which closes the question and keeps the game in the lobby; button 1 is
    // the yes used in the name test.
    Press(OpenPopup(), 0);  // no
    game->step(1);
    Swipe(60);
    Settle();
    EXPECT_EQ(nav()->STATE(), kSTATE::Wardrobe) << "with the popup gone the swipe navigates";
}

TEST_F(LobbyTest, ASceneWithoutAnEpisodeLeavesTheLobbyUsable) {
    // Capture begins before the lobby opens because the failed episode lookup is already logged
    // during opening.
    engine::LogCapture log;
    PlayerFacts f = Cleared();
    f.scene = 42;
    OpenLobby(f);
    EXPECT_TRUE(log.contains("No matching data"));
    EXPECT_TRUE(lobby->gameObject().activeSelf());
    // Asks for the story directly. With no episode for scene 42 no start request may go out, and
    // the steps after it show that the lobby did not get stuck waiting for one.
    lobby->Notify(UILobby::kNOTIFY::EnterStory);
    EXPECT_EQ(enterNext, 0) << "nothing to enter: the action is abandoned";
    lobby->OnTouchChapter();
    game->step(1);
    EXPECT_TRUE(gm().IsActive<UIEpisode>());
    gm().GetObject<UIEpisode>()->OnEscapeEvent();
    game->step(1);
    EXPECT_TRUE(lobby->gameObject().activeSelf());
    nav()->OnTouchWardrove();
    Settle();
    EXPECT_EQ(nav()->STATE(), kSTATE::Wardrobe);
}

TEST_F(LobbyTest, StoryButtonAsksForANameFirst) {
    PlayerFacts f = Cleared();
    f.name = "";
    OpenLobby(f);
    lobby->OnTouchChapter();
    // The first sound recorded must be the story button's own, even though the touch leads to the
    // name input and not yet to the episode list.
    EXPECT_EQ(effects.front(), kSFX::EPISODE);
    ASSERT_TRUE(gm().IsActive<UIInputName>());
    EXPECT_FALSE(gm().HasKey<UIEpisode>());
    UIInputName* input = gm().GetObject<UIInputName>();
    // The spaces around the name are deliberate: the question and the request must both work with
    // the trimmed "Mina".
    input->OnTouchSubmit("  Mina ");
    UIPopUp* question = OpenPopup();
    ASSERT_NE(question, nullptr);
    EXPECT_NE(question->m_LabelText->text().find("Mina"), std::string::npos);
    Press(question, 1);  // yes
    game->step(1);
    ASSERT_FALSE(functions.m_Calls.empty());
    EXPECT_EQ(LastRequest()["NAME"], "Mina") << "the trimmed name is sent";
    // Answers the pending request with a failure. The input pointer stays usable below because the
    // screen is not closed by it.
    Fail();
    EXPECT_TRUE(gm().IsActive<UIInputName>()) << "a failed request keeps the screen open";
    input->OnTouchSubmit("Mina");
    Press(OpenPopup(), 1);
    game->step(1);
    // A successful answer closes the name input and opens the episode list at once, with no frame
    // stepped in between.
    Answer(R"({"NAME": "Mina"})");
    EXPECT_FALSE(gm().HasKey<UIInputName>());
    EXPECT_TRUE(gm().IsActive<UIEpisode>()) << "closing the name input opens the episode list";
}

TEST_F(LobbyTest, NameInputRefusesSpacesSymbolsAndEmptyNames) {
    struct Case {
        const char* m_Text;
        bool m_Valid;
    };
    // Outer spaces are trimmed before the check, so " 하늘 " passes, while a name of spaces alone
    // ends up empty and fails. A space inside or a symbol refuses the name; digits and Hangul are
    // accepted.
    const Case cases[] = {{"Mina", true},   {" 하늘 ", true}, {"", false},    {"   ", false},
                          {"Mi na", false}, {"Mina!", false}, {"R2D2", true}, {"한글이름", true}};
    for (const Case& c : cases)
        EXPECT_EQ(UIInputName::ValidName(c.m_Text).has_value(), c.m_Valid) << "'" << c.m_Text << "'";
    EXPECT_EQ(UIInputName::ValidName(" 하늘 ").value_or(""), "하늘");

    OpenLobby(Cleared());
    gm().Push<UIInputName>(Constants::kPATH_UI_INPUT_NAME);
    // Submitting goes through the same rule: the inner space stops it before the question, leaving
    // a cancel sound and no server call.
    gm().GetObject<UIInputName>()->OnTouchSubmit("no spaces");
    EXPECT_EQ(effects.back(), kSFX::CANCEL);
    EXPECT_EQ(OpenPopup(), nullptr) << "no question for an invalid name";
    EXPECT_TRUE(functions.m_Calls.empty());
}

TEST_F(LobbyTest, StoreReviewIsAskedOnceWhenTheReviewEpisodeIsBehind) {
    PlayerFacts f = Cleared();
    f.scene = 2;  // the review episode (102) leads to scene 3
    OpenLobby(f);
    // At scene 2 the review episode still lies ahead, so opening the lobby must not have asked.
    // Moving the record to scene 3 puts it behind the player.
    EXPECT_FALSE(lobby->m_IsShowReviewPopup);
    EXPECT_FALSE(AppReviewManager::Instance()->IsAlreadyReview());
    f.scene = 3;
    SetPlayer(f);
    lobby->ShowReviewPopup();
    EXPECT_TRUE(lobby->m_IsShowReviewPopup);
    EXPECT_TRUE(AppReviewManager::Instance()->IsAlreadyReview());
    // The answer is also kept in the preferences, not just in the manager's memory.
    EXPECT_EQ(PreferenceManager::Instance()->LoadInt(AppReviewManager::kPREFS_KEY_APP_REVIEW, 0), 1);
    int called = 0;
    // The callback must run before RequestReview returns, since the count is read on the next
    // line.
    AppReviewManager::Instance()->RequestReview([&] { ++called; });
    EXPECT_EQ(called, 1) << "a second request only calls back";
    // The manager is reached through a static Instance and is not owned by the fixture, so the
    // test disposes of it itself. The check near the top expects a manager that has not asked yet.
    AppReviewManager::Instance()->DisposeObject();
}

namespace {
// The change marker rising at a count: its quantity text, or "" when none shows.
std::string MarkerAt(engine::GameObject* anchor) {
    // An empty string stands for both no marker and a marker without a label. Only the first
    // marker under the anchor is read, so callers should let an older one fade before checking a
    // new change at the same count.
    auto markers = anchor->getComponentsInChildren<UIAssetDirection>();
    return markers.empty() || !markers.front()->m_LabelOfQty ? std::string()
                                                             : markers.front()->m_LabelOfQty->text();
}
}  // namespace

TEST_F(LobbyTest, TopBarCountsFollowTheRecord) {
    PlayerFacts f = Cleared();
    // Item 200 feeds the cash count, 201 the hints and 211 the tickets, as the labels below show.
    f.items = {{200, 30}, {201, 2}, {211, 7}};
    OpenLobby(f);
    UITopBar* bar = gm().GetObject<UITopBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_LabelOfCash->text(), "30");
    EXPECT_EQ(bar->m_LabelOfHint->text(), "2");
    EXPECT_EQ(bar->m_LabelOfTicket->text(), "7");
    EXPECT_EQ(MarkerAt(bar->m_AnchorOfCash), "") << "the first counts show no marker";
    f.items = {{200, 25}, {201, 2}, {211, 7}};
    SetPlayer(f);
    // Cash goes from 30 to 25, so the marker reads "-5". Hints stay at 2 and get none.
    bar->Notify(UITopBar::kNOTIFY::UpdateCash);
    EXPECT_EQ(bar->m_LabelOfCash->text(), "25");
    EXPECT_EQ(MarkerAt(bar->m_AnchorOfCash), "-5") << "a change is marked at its count";
    EXPECT_EQ(MarkerAt(bar->m_AnchorOfHint), "") << "an unchanged count is not";
    f.items = {{200, 25}, {201, 12}, {211, 7}};
    SetPlayer(f);
    // Refreshes the counts together rather than one alone. Hints go from 2 to 12 and the marker
    // reads "10": a rise is written without a plus sign.
    bar->Notify(UITopBar::kNOTIFY::UpdateAssets);
    EXPECT_EQ(MarkerAt(bar->m_AnchorOfHint), "10");
    game->step(90);
    EXPECT_EQ(MarkerAt(bar->m_AnchorOfCash), "") << "the marker goes back to its pool once it has faded";
    EXPECT_EQ(MarkerAt(bar->m_AnchorOfHint), "");
    EXPECT_EQ(bar->m_LabelOfHint->text(), "12");

    // A grant while the bar is hidden (during a story) changes the count and leaves no marker behind,
    // which would never fade there.
    bar->CacheGameObject().setActive(false);
    f.items = {{200, 25}, {201, 13}, {211, 7}};
    SetPlayer(f);
    // From 12 to 13 would raise a marker if the bar were showing. While it is hidden just the
    // label may change, which is checked once the bar is visible again.
    bar->Notify(UITopBar::kNOTIFY::UpdateHint);
    bar->CacheGameObject().setActive(true);
    EXPECT_EQ(bar->m_LabelOfHint->text(), "13");
    EXPECT_EQ(MarkerAt(bar->m_AnchorOfHint), "");
}

TEST_F(LobbyTest, ScreensOfOtherGroupsAreSkippedUntilBuiltAndTheirPanelsShowAStandIn) {
    engine::LogCapture log;
    PlayerFacts f = Cleared();
    f.attendanceDT = 0;  // the attendance is due
    OpenLobby(f);
    // These lead to screens with no template registered in this test. Opening one must be skipped
    // quietly, with its path in the log but no line at Error level.
    lobby->OnTouchMail();
    gm().GetObject<UITopBar>()->OnTouchSetting();
    gm().GetObject<UITopBar>()->OnTouchCash();
    // (The test package has no pictures or sounds: their warnings are not the lobby's.)
    for (const engine::LogLine& line : log.lines())
        EXPECT_NE(line.m_Level, engine::LogLevel::Error) << line.m_Text;
    EXPECT_TRUE(log.contains(Constants::kPATH_UI_ATTENDANCE)) << "the skipped screen is named";

    // Every side panel is reachable and shows its stand-in while it is the one on screen.
    const kSTATE states[] = {kSTATE::Wardrobe, kSTATE::Patrol, kSTATE::Room, kSTATE::Diary, kSTATE::Lobby};
    for (kSTATE state : states) {
        nav()->Move(state);
        Settle();
        // Compared exactly, without a tolerance: the tween has to finish on the panel's position,
        // not merely near it.
        EXPECT_EQ(StripX(), UILobbyNav::StripX(state));
        // The slots are indexed by kSTATE. The lobby's own slot is null, and of the others just
        // the one for the current panel is active; back at the lobby they are all hidden.
        for (size_t i = 0; i < lobby->m_PanelPlaceholders.size(); ++i) {
            engine::GameObject* placeholder = lobby->m_PanelPlaceholders[i];
            EXPECT_EQ(placeholder == nullptr, i == static_cast<size_t>(kSTATE::Lobby));
            if (placeholder) {
                EXPECT_EQ(placeholder->activeSelf(), i == static_cast<size_t>(state)) << i;
            }
        }
    }
}

TEST_F(LobbyTest, APanelWhoseScreenIsBuiltHasNoStandIn) {
    // The notice class serves here simply as some layer to build under the room's path; what
    // counts is that a template exists there.
    RegisterArrival<ArrivalNotice>(Constants::kPATH_UI_ROOM, "Room");
    OpenLobby(Cleared());
    EXPECT_EQ(lobby->m_PanelPlaceholders[static_cast<size_t>(kSTATE::Room)], nullptr);
    EXPECT_NE(lobby->m_PanelPlaceholders[static_cast<size_t>(kSTATE::Diary)], nullptr);
    // No popup templates are registered in this test, so the sole entry comes from the room panel.
    EXPECT_EQ(arrivals, (std::vector<std::string>{"Room"})) << "the built panel is pushed";
}

// The bars held to the edges lie inside the picture on a tall and on a wide screen.
TEST_F(LobbyTest, TopAndNavigationBarsStayOnTallAndWideScreens) {
    OpenLobby(Cleared());
    auto* root = &gm().GetUIRoot()->gameObject();
    struct Bar {
        const char* m_Name;
        engine::GameObject* m_Object;
    };
    const Bar bars[] = {{"top bar", gm().GetObject<UITopBar>()->CacheGameObject().findChild("Bar")},
                        {"navigation bar", nav()->CacheGameObject().findChild("Bar")}};
    // One tall screen, one wider than it is high, and a 720 by 1280 portrait one.
    const std::pair<int, int> screens[] = {{1080, 2400}, {1440, 1080}, {720, 1280}};
    for (auto [width, height] : screens) {
        const engine::ui::RootFit fit = engine::ui::computeRootFit(width, height);
        for (const Bar& bar : bars) {
            ASSERT_NE(bar.m_Object, nullptr) << bar.m_Name;
            auto* widget = bar.m_Object->getComponent<engine::ui::Widget>();
            ASSERT_NE(widget, nullptr) << bar.m_Name;
            for (const engine::Vec3& corner : widget->worldCorners()) {
                // Brings the corner into the root's own space, whose origin is the centre of the
                // picture. A corner is therefore inside when its distance from zero is at most
                // half the virtual size; the extra 0.5 allows for rounding.
                const engine::Vec3 p = root->transform().inverseTransformPoint(corner);
                EXPECT_LE(std::fabs(p.y), fit.m_VirtualHeight / 2 + 0.5f) << bar.m_Name << " " << width;
                EXPECT_LE(std::fabs(p.x), fit.m_VirtualWidth / 2 + 0.5f) << bar.m_Name << " " << width;
            }
        }
    }
}

TEST_F(LobbyTest, LobbyCharacterTalksAndFallsBackToItsPlainPose) {
    PlayerFacts f = Cleared();
    f.clothes = 531;  // a costume of character 3
    OpenLobby(f);
    UILobbyCharacter* character = lobby->m_Character;
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->charCode, 3);
    EXPECT_EQ(character->clothesIndex, 531);
    ASSERT_NE(character->ShownSub(), nullptr);
    EXPECT_TRUE(character->ShownSub()->CacheGameObject().activeSelf());
    // Slot 0 holds the plain pose, which must be hidden while the costume is drawn, or the two
    // would overlap.
    EXPECT_FALSE(character->m_Subs[0]->CacheGameObject().activeSelf());

    // Matches no line, so the first touch has nothing to repeat. The line is picked at random,
    // which is why several touches are compared, each with the one before.
    int last = -1;
    for (int i = 0; i < 6; ++i) {
        lobby->OnTouchCharacter();
        EXPECT_NE(character->randIdx, last) << "never the same line twice in a row";
        last = character->randIdx;
    }
    EXPECT_FALSE(character->m_TalkLabel->text().empty());
    game->step(30);
    EXPECT_FLOAT_EQ(character->TalkAlpha(), 1.0f);
    // Four seconds at 60 frames a second, plus another 60 frames for the fade: 300 steps in all.
    game->step(4 * 60 + 60);
    EXPECT_FLOAT_EQ(character->TalkAlpha(), 0.0f) << "the bubble fades out after four seconds";

    // A costume without an offset is drawn at the origin.
    EXPECT_FLOAT_EQ(character->ShownSub()->OffsetOf(999).x, 0.0f);
}

}  // namespace
