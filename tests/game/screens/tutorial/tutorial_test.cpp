// The tour over the lobby: controls lifted and put back exactly, the steps the table asks for, skip, the
// clear request and its failure, and stale rows that name no control.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/tween.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_lobby_character.h"
#include "game/screens/parts/template_parts.h"
#include "game/screens/tutorial/tutorial_screens.h"
#include "game/screens/tutorial/tutorial_target.h"
#include "game/screens/tutorial/ui_tutorial.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;

// Drives UITutorial over a real lobby screen and TutorialTarget over hand-built controls. A step
// may lift a control out of its panel into the tour's layer, and the tests check that the next
// touch, a skip or the closing of the tour puts it back where it was. Touches and steps move
// m_Index on; when no step is left the tour sends a clear request and stays open until the
// server's answer gives the player a TUTORIAL value. Pointers to the lifted control and its parent
// have to be read before the touch that releases it.
bool Near(engine::Vec3 a, engine::Vec3 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

// The panel that draws an object's widgets: its nearest panel, itself included.
ui::Panel* DrawingPanel(GameObject* object) {
    // Climbs from the object itself, so an object with its own panel is drawn by that one; null
    // means no panel up to the root.
    for (GameObject* at = object; at; at = at->parent())
        if (auto* panel = at->getComponent<ui::Panel>())
            return panel;
    return nullptr;
}

// A control as the lobby makes them: a sprite, a touch area with its button, a pressed offset, and a
// position tween that has finished (off).
GameObject* Control(GameObject* parent, const char* name, float x, float y) {
    GameObject* control = parts::Child(parent, name, x, y);
    parts::AddPlain(control, engine::gfx::Color::white(), 100, 60, 1);
    parts::AddButton(control, 100, 60, [] {});
    control->addComponent<ui::PressedOffset>();
    // Being off before the lift, it shows whether Release restores the former state or simply
    // enables the component.
    control->addComponent<ui::TweenPosition>()->setEnabled(false);
    return control;
}

// Installs the tutorial screens before a lobby is pushed and adds helpers to open the tour, build
// steps and count clear requests.
struct TutorialFixture : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        TutorialScreens::Install();
    }

    UITutorial* Tour() { return gm().GetObject<UITutorial>(); }
    // A player who has just finished the prologue and never saw the tour.
    UILobby* OpenLobbyBeforeTheTour() {
        PlayerFacts facts;
        // TUTORIAL 0 marks the tour as not yet cleared, which makes the lobby open it; a later
        // value, such as the 5 answered in the demo tour, keeps it away.
        facts.tutorial = 0;
        facts.clears = {{100, 1}};
        SetPlayer(facts);
        gm().Push<UILobby>(Constants::kPATH_UI_LOBBY);
        game->step(2);
        return gm().GetObject<UILobby>();
    }
    int ClearRequests() {
        int count = 0;
        for (const auto& call : functions.m_Calls) {
            // Parsing with exceptions off yields a discarded value for an argument that is not
            // JSON. value() would throw on such a non-object, so the name is tested first and the
            // && stops there for other calls.
            const auto argument = nlohmann::ordered_json::parse(call.m_Argument, nullptr, false);
            if (call.m_Name == "user" &&
                argument.value("API_TYPE", 0) == NetworkManager::kAPI_TYPE_USER_TUTORIAL_CLEAR)
                ++count;
        }
        return count;
    }
    // Builds a row without the table. Direction 0 shows no hand, a box at (0, 0) no bubble, and a
    // target at (0, 0) lifts nothing. Coordinates are cut to whole numbers by the int casts, and
    // direction is cast unchecked, which lets a test pass an unknown value such as 9.
    static TutorialData Step(int type, int direction, engine::Vec2 mouse, engine::Vec2 box,
                             engine::Vec2 target, bool isRatio = false) {
        TutorialData data;
        data.TYPE = type;
        data.STRING_INDEX = 5002;
        data.MOUSE.DIRECTION = static_cast<MouseData::kDIRECTION>(direction);
        data.MOUSE.X = static_cast<int>(mouse.x);
        data.MOUSE.Y = static_cast<int>(mouse.y);
        data.TALK_BOX.X = static_cast<int>(box.x);
        data.TALK_BOX.Y = static_cast<int>(box.y);
        data.TARGET_POS.X = static_cast<int>(target.x);
        data.TARGET_POS.Y = static_cast<int>(target.y);
        data.IS_RATIO = isRatio;
        return data;
    }
    // Replaces the tour's steps and shows the first of them.
    static void Restart(UITutorial* tour, std::vector<TutorialData> steps) {
        // The lifted control goes home first, while the tour still holds it. CheckTutorial then
        // shows step 0, if it can be shown, and leaves m_Index at 1, the step after it.
        tour->DisposeTargetObject();
        tour->m_ListOfTutorialData = std::move(steps);
        tour->m_Index = 0;
        tour->CheckTutorial();
    }
};

TEST_F(TutorialFixture, ALiftedControlComesBackToItsExactPlaceAndPanel) {
    GameObject* root = &GameManager::Instance()->GetUIRoot()->gameObject();
    GameObject* screen = parts::Child(root, "Screen");
    screen->addComponent<ui::Panel>()->setDepth(100);

    // A list scrolled away from its start, its third row the target.
    GameObject* list = parts::Child(screen, "List", 0, 100);
    auto* clip = list->addComponent<ui::Panel>();
    clip->setDepth(101);
    clip->setClipping(ui::Clipping::SoftClip);
    clip->setClipRegion({0, 0}, {400, 300});
    GameObject* content = parts::Child(list, "Content", 0, 150);
    list->addComponent<ui::ScrollView>()->setContent(content);
    for (int i = 0; i < 4; ++i)
        Control(content, ("Row" + std::to_string(i)).c_str(), 0, -70.0f * static_cast<float>(i));
    // Scrolls the content by 40 from its start at 150. The third row, at -140 in the content, now
    // lies at 190 - 140 = 50 in the list, so a release that reset the scroll or the row's position
    // would show.
    content->transform().setLocalPosition({0, 190, 0});

    // A control two panels deep, turned and scaled.
    GameObject* outer = parts::Child(screen, "Outer", -120, -200);
    outer->addComponent<ui::Panel>()->setDepth(102);
    GameObject* inner = parts::Child(outer, "Inner", 40, 30);
    inner->addComponent<ui::Panel>()->setDepth(103);
    // The siblings on both sides put Nested at index 1, so a release that merely appended it would
    // fail the index check.
    parts::Child(inner, "Before");
    GameObject* nested = Control(inner, "Nested", 15, -25);
    parts::Child(inner, "After");
    nested->transform().setLocalEulerAngles({0, 0, 30});
    nested->transform().setLocalScale({1.5f, 1.5f, 1});

    GameObject* layer = parts::Child(root, "TourLayer");
    // 520 lies above the depths 100 to 103 used by the screen, so a control drawn by this panel
    // comes out on top of them.
    layer->addComponent<ui::Panel>()->setDepth(520);

    struct Case {
        const char* name;
        GameObject* target;
    } cases[] = {{"row of a scroll view", content->children()[2]}, {"control of a nested panel", nested}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = c.target->parent();
        const int index = c.target->siblingIndex();
        const engine::Vec3 world = c.target->transform().position();
        const engine::Vec3 local = c.target->transform().localPosition();
        ui::Panel* panel = DrawingPanel(c.target);
        auto* touch = c.target->getComponent<ui::TouchArea>();

        TutorialTarget lifted;
        lifted.Lift(*c.target, *layer);
        EXPECT_EQ(c.target->parent(), layer);
        EXPECT_EQ(DrawingPanel(c.target), layer->getComponent<ui::Panel>()) << "drawn above the dimmed layer";
        EXPECT_TRUE(Near(c.target->transform().position(), world)) << "it does not move on screen";
        EXPECT_FALSE(touch->enabled()) << "the tour takes the touch";
        EXPECT_FALSE(c.target->getComponent<ui::PressedOffset>()->enabled());

        lifted.Release();
        EXPECT_EQ(c.target->parent(), parent);
        EXPECT_EQ(c.target->siblingIndex(), index);
        EXPECT_EQ(DrawingPanel(c.target), panel);
        EXPECT_TRUE(Near(c.target->transform().position(), world));
        EXPECT_TRUE(Near(c.target->transform().localPosition(), local));
        EXPECT_TRUE(touch->enabled());
        EXPECT_TRUE(c.target->getComponent<ui::PressedOffset>()->enabled());
        EXPECT_FALSE(c.target->getComponent<ui::TweenPosition>()->enabled()) << "what was off stays off";
        EXPECT_FALSE(lifted.IsLifted());
    }
}

TEST_F(TutorialFixture, AControlStillLiftedWhenTheTourClosesGoesBackInsteadOfBeingDestroyed) {
    UILobby* lobby = OpenLobbyBeforeTheTour();
    ASSERT_NE(Tour(), nullptr);
    Tour()->OnTouchTutorial();  // the story button
    GameObject* story = Tour()->ObjectTarget();
    ASSERT_NE(story, nullptr);
    // A weak handle turns null if the object is destroyed, so the raw pointer is used again below
    // after that has been ruled out.
    engine::Weak<GameObject> held(story);
    gm().Pop<UITutorial>();
    game->step(2);
    ASSERT_TRUE(held.get());
    EXPECT_EQ(story->parent()->name(), "AnchorBottom");
    EXPECT_TRUE(lobby->CacheGameObject().activeSelf());
}

TEST_F(TutorialFixture, TheDemoTourWalksTheLobbyAndTheServerRecordsTheClear) {
    UILobby* lobby = OpenLobbyBeforeTheTour();
    UITutorial* tour = Tour();
    ASSERT_NE(tour, nullptr) << "a player with TUTORIAL 0 gets the tour on the lobby";
    ASSERT_TRUE(gm().IsTop<UITutorial>());
    const size_t steps = tour->m_ListOfTutorialData.size();
    ASSERT_GE(steps, 2u);

    EXPECT_EQ(tour->ObjectTarget(), nullptr) << "the first step raises the lobby character";
    EXPECT_EQ(lobby->m_Character->m_RootPanel->depth(), UILobby::kTUTORIAL_HIGHLIGHT_DEPTH);

    std::vector<std::string> lifted;
    // Step 0 is already showing, so steps - 1 touches reach the last one. The target and its
    // parent are read ahead of the touch, which replaces them; the target is null where the step
    // lifted nothing, as on the first.
    for (size_t step = 1; step < steps; ++step) {
        GameObject* before = tour->ObjectTarget();
        GameObject* parent = tour->ParentTransform();
        tour->OnTouchTutorial();
        game->step();
        if (before) {
            EXPECT_NE(before->parent(), tour->m_RootOfTarget) << "put back before the next step";
            EXPECT_EQ(before->parent(), parent);
            EXPECT_TRUE(before->getComponent<ui::TouchArea>()->enabled());
        }
        if (GameObject* target = tour->ObjectTarget()) {
            lifted.push_back(target->name());
            EXPECT_EQ(target->parent(), tour->m_RootOfTarget);
        }
    }
    // Names are gathered in the order of the steps, so this checks the sequence as well as the
    // set; steps that lift nothing leave no entry.
    EXPECT_EQ(lifted, (std::vector<std::string>{"StoryButton", "MailButton", "Wardrobe", "Cash"}));
    EXPECT_EQ(ClearRequests(), 0);

    tour->OnTouchTutorial();  // on the last step
    EXPECT_EQ(ClearRequests(), 1);
    EXPECT_NE(Tour(), nullptr) << "open until the server answers";
    Answer(R"({"TUTORIAL": 5})");
    EXPECT_EQ(Tour(), nullptr);
    EXPECT_EQ(DataManager::Instance().GetUserData()->TUTORIAL, 5);
    EXPECT_EQ(lobby->m_Character->m_RootPanel->depth(), lobby->m_Character->m_DefaultDepth);
    EXPECT_TRUE(lobby->m_DragArea->activeSelf()) << "the lobby goes on as after the tour";

    // Showing the lobby again gives it a fresh chance to open the tour; TUTORIAL is now 5, no
    // longer 0.
    lobby->Hide();
    lobby->Show();
    EXPECT_EQ(Tour(), nullptr) << "the tour does not come back";
}

TEST_F(TutorialFixture, SkipOnAStepWithATargetPutsItBackAndClearsTheRest) {
    OpenLobbyBeforeTheTour();
    UITutorial* tour = Tour();
    tour->OnTouchTutorial();
    GameObject* story = tour->ObjectTarget();
    ASSERT_NE(story, nullptr);
    GameObject* anchor = tour->ParentTransform();

    tour->OnTouchSkip();
    EXPECT_EQ(story->parent(), anchor);
    EXPECT_EQ(tour->ObjectTarget(), nullptr);
    EXPECT_EQ(tour->m_Index, static_cast<int>(tour->m_ListOfTutorialData.size())) << "no step is left";
    EXPECT_EQ(ClearRequests(), 1);
    Answer(R"({"TUTORIAL": 7})");
    EXPECT_EQ(Tour(), nullptr);
}

TEST_F(TutorialFixture, AFailedClearLeavesTheTourOnItsLastStepAndATouchAsksAgain) {
    OpenLobbyBeforeTheTour();
    Tour()->OnTouchSkip();
    // The failed request leaves TUTORIAL at 0 and the tour open. After the skip m_Index is already
    // past the last step, so the touch below sends the clear a second time.
    Fail();
    ASSERT_NE(Tour(), nullptr);
    EXPECT_EQ(DataManager::Instance().GetUserData()->TUTORIAL, 0);
    Tour()->OnTouchTutorial();
    EXPECT_EQ(ClearRequests(), 2);
    Answer(R"({"TUTORIAL": 9})");
    EXPECT_EQ(Tour(), nullptr);
}

TEST_F(TutorialFixture, HandAndBubbleFollowTheStep) {
    OpenLobbyBeforeTheTour();
    UITutorial* tour = Tour();
    // A ratio other than 1 makes scaling visible: with IS_RATIO a hand at y 100 goes to 100 x
    // 1.21875 = 121.875, without it y stays 100.
    tour->m_ScreenRatio = {1, 1.21875f};
    struct Case {
        const char* name;
        TutorialData step;
        bool hand;
        float rotation;
        engine::Vec3 handAt;
        bool bubble;
    } cases[] = {
        {"nothing", Step(0, 0, {0, 0}, {0, 0}, {0, 0}), false, 0, {}, false},
        {"up, scaled by the ratio",
         Step(0, 1, {10, 100}, {0, 200}, {0, 0}, true),
         true,
         0,
         {10, 121.875f, 0},
         true},
        {"down, not scaled", Step(0, 2, {10, 100}, {5, 0}, {0, 0}), true, 180, {10, 100, 0}, true},
        {"left", Step(0, 3, {0, -40}, {0, 0}, {0, 0}), true, 90, {0, -40, 0}, false},
        {"right", Step(0, 4, {0, -40}, {0, 0}, {0, 0}), true, 270, {0, -40, 0}, false},
        {"unknown direction", Step(0, 9, {0, 50}, {0, 0}, {0, 0}), true, 0, {0, 50, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(tour, {c.step});
        EXPECT_EQ(tour->m_ObjectOfMouse->activeSelf(), c.hand);
        if (c.hand) {
            EXPECT_NEAR(tour->m_ObjectOfMouse->transform().localEulerAngles().z, c.rotation, 0.01f);
            EXPECT_TRUE(Near(tour->m_ObjectOfMouse->transform().localPosition(), c.handAt));
        }
        EXPECT_EQ(tour->m_ObjectOfTalkBox->activeSelf(), c.bubble);
        // The bubble ignores the ratio even in the IS_RATIO step: scaled, its y would be 243.75
        // instead of 200.
        if (c.bubble && c.step.TALK_BOX.Y == 200) {
            EXPECT_FLOAT_EQ(tour->m_ObjectOfTalkBox->transform().localPosition().y, 200) << "not scaled";
        }
        EXPECT_EQ(tour->m_Index, 1);
    }
}

TEST_F(TutorialFixture, AStepNamingNoControlIsPassedWithAWarningAndTheTourGoesOn) {
    OpenLobbyBeforeTheTour();
    UITutorial* tour = Tour();
    // Opening the lobby may have logged lines of its own; clearing them leaves those of the steps
    // under test.
    game->log().clear();
    // (340, 100): an empty part of the lobby, right of the character.
    Restart(tour, {Step(0, 1, {0, 0}, {0, 100}, {340, 100}), Step(0, 2, {220, -205}, {0, -20}, {220, -330})});
    ASSERT_NE(tour->ObjectTarget(), nullptr) << "the stale step is passed, the next one shown";
    EXPECT_EQ(tour->ObjectTarget()->name(), "StoryButton");
    EXPECT_EQ(tour->m_Index, 2);
    bool warned = false;
    for (const engine::LogLine& line : game->log().lines()) {
        EXPECT_NE(line.m_Level, engine::LogLevel::Error) << line.m_Text;
        warned |= line.m_Level == engine::LogLevel::Warning &&
                  line.m_Text.find("step skipped") != std::string::npos;
    }
    EXPECT_TRUE(warned);

    // Only stale steps left: the tour ends rather than hanging.
    Restart(tour, {Step(0, 1, {0, 0}, {0, 100}, {340, 100})});
    // No touch is needed: passing the one stale step runs the index off the end, and that sends
    // the clear.
    EXPECT_EQ(ClearRequests(), 1);
    Answer(R"({"TUTORIAL": 3})");
    EXPECT_EQ(Tour(), nullptr);
}

}  // namespace
