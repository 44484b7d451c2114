/*
 * Runs the toolkit's interactive parts against a UiSystem from the shared fixture: hit testing,
 * buttons, toggles, sliders, scrolling, grids, tweens, animations and text input. Tests build a
 * small object tree, then send pointerDown, pointerMove and pointerUp at virtual positions turned
 * into screen points by screen(). Presses, clicks and value changes are checked right after those
 * calls, while anything that takes time moves only when a test calls step(), here always with 1/60
 * s. Handlers mostly count or store what they receive, so a test can tell one call from two.
 */
#include <gtest/gtest.h>

#include "engine/ui/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_input.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/tween.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

// Helpers for building touchable objects and for probing them at virtual positions, where (0, 0)
// is the middle of the screen and y points up.
class InteractionTest : public testing::UiFixture {
protected:
    // A 100 x 100 touchable widget at a virtual position with a widget depth.
    GameObject* touchable(const char* name, GameObject* parent, Vec3 at = {}, int depth = 0) {
        GameObject* o = make(name, parent, at);
        auto* w = o->addComponent<TextureWidget>();
        w->setSize(100, 100);
        w->setDepth(depth);
        // Fitted after the size is set, so the area spans the whole widget: 50 to each side of its
        // position.
        o->addComponent<TouchArea>()->fitToWidgets();
        return o;
    }
    GameObject* panel(const char* name, int depth, GameObject* parent = nullptr) {
        GameObject* o = make(name, parent);
        o->addComponent<Panel>()->setDepth(depth);
        return o;
    }
    // Names the object a touch would hit at a virtual position, or gives "-" when there is none,
    // so that misses can be compared like any other result.
    std::string under(float x, float y) {
        auto hit = m_Ui->hitTest(screen(x, y));
        return hit ? hit->m_Object->name() : "-";
    }
    // No step() runs between press and release, so whatever a tap causes has to happen inside
    // these two calls.
    void tap(float x, float y) {
        m_Ui->pointerDown(screen(x, y));
        m_Ui->pointerUp(screen(x, y));
    }
};

TEST_F(InteractionTest, HitTestPicksTheTopmostInDrawOrder) {
    GameObject* low = panel("Low", 1);
    GameObject* high = panel("High", 3);
    touchable("LowDeep", low, {}, 50);
    touchable("HighShallow", high, {}, 0);
    EXPECT_EQ(under(0, 0), "HighShallow");  // panel depth beats widget depth

    // A nested panel sorts by its own depth: depth 2 lies under "High" although it is inside it.
    GameObject* nested = panel("Nested", 2, high);
    // The widget depth of 99 counts only inside "Nested"; the panel's depth of 2 still loses to
    // the 3 of "High".
    touchable("InNested", nested, {}, 99);
    EXPECT_EQ(under(0, 0), "HighShallow");
    nested->getComponent<Panel>()->setDepth(4);
    EXPECT_EQ(under(0, 0), "InNested");

    // Inside one panel: widget depth, then sibling order.
    touchable("Later", high, {200, 0, 0}, 0);
    // Same panel, depth and place as "Later", so only the order of creation under the parent
    // decides. Both sit at x = 200, clear of the objects around x = 0.
    touchable("Latest", high, {200, 0, 0}, 0);
    EXPECT_EQ(under(200, 0), "Latest");
    high->find("Later")->getComponent<TextureWidget>()->setDepth(1);
    EXPECT_EQ(under(200, 0), "Later");
}

TEST_F(InteractionTest, DisabledAreasInactiveObjectsAndClippedItemsAreNotHit) {
    GameObject* p = panel("Panel", 0);
    GameObject* bottom = touchable("Bottom", p, {}, 0);
    GameObject* top = touchable("Top", p, {}, 5);
    EXPECT_EQ(under(0, 0), "Top");
    // A disabled area does not swallow the touch: it falls through to the next object below. Once
    // that one is inactive too, nothing is left to hit.
    top->getComponent<TouchArea>()->setEnabled(false);
    EXPECT_EQ(under(0, 0), "Bottom");
    bottom->setActive(false);
    EXPECT_EQ(under(0, 0), "-");
    EXPECT_EQ(under(300, 300), "-");

    GameObject* clipped = panel("Clip", 10);
    clipped->getComponent<Panel>()->setClipping(Clipping::SoftClip);
    // The region is a centre and a size, so it shows x from -50 to 50. "HalfOut" covers 25 to 125:
    // x = 40 lies in both, x = 110 only in the widget.
    clipped->getComponent<Panel>()->setClipRegion({0, 0}, {100, 100});
    touchable("HalfOut", clipped, {75, 0, 0});
    EXPECT_EQ(under(40, 0), "HalfOut");
    EXPECT_EQ(under(110, 0), "-");  // inside the widget, outside the clip
}

TEST_F(InteractionTest, ButtonClicksOnReleaseOverItAndPressedOffsetMovesIt) {
    GameObject* o = touchable("Button", nullptr, {10, 20, 0});
    auto* button = o->addComponent<Button>();
    // The offset is added to the resting place while the button is held: 20 - 4 = 16. It has to be
    // taken back on release, or repeated presses would make the button drift.
    o->addComponent<PressedOffset>()->setOffset({0, -4});
    int clicks = 0;
    std::vector<bool> presses;
    button->addOnClick([&] { ++clicks; });
    button->addOnPress([&](bool p) { presses.push_back(p); });

    m_Ui->pointerDown(screen(10, 20));
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 16.0f);
    EXPECT_EQ(m_Ui->pressedObject(), o);
    m_Ui->pointerUp(screen(10, 20));
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 20.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));

    // Released elsewhere: no click.
    m_Ui->pointerDown(screen(10, 20));
    m_Ui->pointerUp(screen(300, 300));
    EXPECT_EQ(clicks, 1);
    // Cancelled: no click, the press ends.
    m_Ui->pointerDown(screen(10, 20));
    // The release that follows is over the button and would count as a click if the press were
    // still alive.
    m_Ui->cancelPress();
    m_Ui->pointerUp(screen(10, 20));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses.back(), false);
    EXPECT_EQ(m_Ui->pressedObject(), nullptr);
}

TEST_F(InteractionTest, AClickHandlerMayDestroyItsButton) {
    GameObject* o = touchable("Button", nullptr);
    auto* button = o->addComponent<Button>();
    // The handler destroys the button, and with it the handler's own owner, while the click is
    // still being delivered. The system must not use the object afterwards and must drop its
    // pointer to the pressed object. The capture is by value, as the handler needs nothing from
    // the button.
    button->addOnClick([o] { DestroyImmediate(o); });
    tap(0, 0);
    EXPECT_EQ(m_Ui->pressedObject(), nullptr);
}

TEST_F(InteractionTest, HitTestSendsNoEvent) {
    GameObject* o = touchable("Button", nullptr);
    int clicks = 0;
    o->addComponent<Button>()->addOnClick([&] { ++clicks; });
    // A hit test only asks a question: it finds the button but neither presses nor clicks it.
    EXPECT_TRUE(m_Ui->hitTest(screen(0, 0)).has_value());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(m_Ui->pressedObject(), nullptr);
}

TEST_F(InteractionTest, ScreenCenterOfAnObjectTapsIt) {
    GameObject* o = touchable("Target", nullptr, {-100, 200, 0});
    int clicks = 0;
    o->addComponent<Button>()->addOnClick([&] { ++clicks; });
    auto at = m_Ui->screenCenterOf(*o);
    ASSERT_TRUE(at.has_value());
    // One virtual unit is one pixel here and the screen's middle is (360, 640), so (-100, 200)
    // lands on 360 - 100 = 260 and 640 + 200 = 840.
    EXPECT_NEAR(at->x, 260.0f, 1e-3f);
    EXPECT_NEAR(at->y, 840.0f, 1e-3f);
    m_Ui->pointerDown(*at);
    m_Ui->pointerUp(*at);
    EXPECT_EQ(clicks, 1);
    o->setActive(false);
    // An inactive object has no point to tap, so the result is empty; callers must check it before
    // use.
    EXPECT_FALSE(m_Ui->screenCenterOf(*o).has_value());
}

TEST_F(InteractionTest, TogglesInAGroupKeepExactlyOneOn) {
    std::vector<Toggle*> tabs;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        // Tabs are 100 wide and 150 apart, so a tap at x = 150 can reach only the second one.
        GameObject* o = touchable(("Tab" + std::to_string(i)).c_str(), nullptr, {i * 150.0f, 0, 0});
        auto* t = o->addComponent<Toggle>();
        t->setGroup(1);
        // The index is captured by value because the loop variable is gone by the time a handler
        // runs.
        t->addOnChange([&changes, i](bool) { ++changes[i]; });
        tabs.push_back(t);
    }
    tabs[0]->setValue(true);
    tap(150, 0);
    EXPECT_FALSE(tabs[0]->value());
    EXPECT_TRUE(tabs[1]->value());
    EXPECT_EQ(Toggle::activeInGroup(1), tabs[1]);
    tap(150, 0);  // tapping the one that is on keeps it on
    EXPECT_TRUE(tabs[1]->value());
    // The first tab changes twice, on by setValue() and off when the second takes over. The second
    // changes once, since tapping it again alters nothing. Unlike Slider, Toggle reports values
    // set by code as well.
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));
}

TEST_F(InteractionTest, SliderValueByCodeFiresNothingButTouchDoes) {
    GameObject* o = make("Slider");
    o->addComponent<TextureWidget>()->setSize(200, 20);
    o->addComponent<TouchArea>()->fitToWidgets();
    auto* slider = o->addComponent<Slider>();
    std::vector<float> seen;
    slider->addOnChange([&](float v) { seen.push_back(v); });
    slider->setValue(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_TRUE(seen.empty());
    m_Ui->pointerDown(screen(50, 0));  // 3/4 along
    m_Ui->pointerMove(screen(100, 0));
    m_Ui->pointerUp(screen(100, 0));
    // The press gives 0.75 and the move gives 1; the release at the same place reports nothing
    // new. This is an ASSERT because reading seen[0] from an empty list would be invalid.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 0.75f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

// The thumb sits at the value along the slider's width, whether the value was set by code or by touch.
TEST_F(InteractionTest, SliderThumbFollowsTheValue) {
    GameObject* o = make("Slider");
    o->addComponent<TextureWidget>()->setSize(200, 20);
    o->addComponent<TouchArea>()->fitToWidgets();
    auto* slider = o->addComponent<Slider>();
    GameObject* thumb = make("Thumb", o);
    thumb->transform().setLocalPosition({0, 5, 0});
    // The thumb is placed as soon as it is attached, without waiting for a value change or a step.
    // Its x is value * 200 - 100 for this width, so 0.25 gives -50 and 0.75 gives 50.
    slider->setThumb(thumb);
    EXPECT_FLOAT_EQ(thumb->transform().localPosition().x, -100.0f) << "value 0: the left end";
    slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(thumb->transform().localPosition().x, -50.0f);
    EXPECT_FLOAT_EQ(thumb->transform().localPosition().y, 5.0f) << "only its place along the width moves";
    m_Ui->pointerDown(screen(50, 0));
    m_Ui->pointerUp(screen(50, 0));
    EXPECT_FLOAT_EQ(thumb->transform().localPosition().x, 50.0f) << "a touch 3/4 along";
}

TEST_F(InteractionTest, DraggingAScrollViewMovesItsContentAndTakesThePressAway) {
    GameObject* view = make("Scroll");
    auto* clip = view->addComponent<Panel>();
    clip->setClipping(Clipping::SoftClip);
    clip->setClipRegion({0, 0}, {400, 400});
    GameObject* content = make("Content", view);
    int clicks = 0;
    // Ten items of 100 make the content 1000 tall, from y = 200 down to -800, in a view that shows
    // 200 to -200. Content and view thus start level at the top.
    for (int i = 0; i < 10; ++i) {
        GameObject* item =
            touchable(("Item" + std::to_string(i)).c_str(), content, {0, 150.0f - i * 100.0f, 0});
        item->addComponent<Button>()->addOnClick([&] { ++clicks; });
    }
    auto* scroll = view->addComponent<ScrollView>();
    scroll->setContent(content);
    scroll->resetPosition();
    EXPECT_FLOAT_EQ(scroll->offset().y, 0.0f);

    m_Ui->pointerDown(screen(0, 150));
    for (int i = 1; i <= 10; ++i)
        m_Ui->pointerMove(screen(0, 150 + i * 10.0f));
    m_Ui->pointerUp(screen(0, 250));
    EXPECT_EQ(clicks, 0);
    // The content follows the pointer one to one, and no step() has run, so the 100 is the drag
    // alone. The press began on an item, yet no click came of it.
    EXPECT_NEAR(content->transform().localPosition().y, 100.0f, 1e-3f);

    // Reset and drag amount.
    scroll->setDragAmount(0, 1.0f);
    // The far end is the content's height minus the view's: 1000 - 400 = 600.
    EXPECT_NEAR(content->transform().localPosition().y, 600.0f, 1e-3f);
    scroll->resetPosition();
    EXPECT_NEAR(content->transform().localPosition().y, 0.0f, 1e-3f);

    // Pulled past the start it springs back over the next frames.
    m_Ui->pointerDown(screen(0, 20));
    // The drag target is already known on the press, before the pointer has moved.
    EXPECT_NE(m_Ui->draggedObject(), nullptr);
    m_Ui->pointerMove(screen(0, -180));
    m_Ui->pointerUp(screen(0, -180));
    // The pointer went down by 200, but the check asks only for a clear overshoot and not for an
    // exact distance past the edge.
    EXPECT_LT(content->transform().localPosition().y, -50.0f);
    // Three seconds of frames give the spring time to finish; moving() must then report rest, not
    // just a very small movement.
    for (int i = 0; i < 180; ++i)
        m_Ui->step(1.0f / 60.0f);
    EXPECT_NEAR(content->transform().localPosition().y, 0.0f, 0.01f);
    EXPECT_FALSE(scroll->moving());

    tap(0, 150);  // a plain tap still clicks
    EXPECT_EQ(clicks, 1);
}

TEST_F(InteractionTest, GridSortsByNameAndSkipsInactiveChildren) {
    GameObject* g = make("Grid");
    // Created out of order on purpose of the check: without sorting, "slot_3" would take the first
    // cell.
    for (const char* name : {"slot_3", "slot_1", "hidden", "slot_2"})
        make(name, g);
    g->find("hidden")->setActive(false);
    auto* grid = g->addComponent<Grid>();
    // With two cells per line, the third active child starts a new line: column 0, row 1, which is
    // (0, -50) as rows go down. An inactive child takes no cell and leaves no gap.
    grid->settings().m_CellWidth = 100;
    grid->settings().m_MaxPerLine = 2;
    grid->settings().m_CellHeight = 50;
    grid->setSortByName(true);
    grid->reposition();
    auto at = [&](const char* name) {
        Vec3 p = g->find(name)->transform().localPosition();
        return Vec2{p.x, p.y};
    };
    EXPECT_EQ(at("slot_1"), (Vec2{0, 0}));
    EXPECT_EQ(at("slot_2"), (Vec2{100, 0}));
    EXPECT_EQ(at("slot_3"), (Vec2{0, -50}));
    EXPECT_EQ(at("hidden"), (Vec2{0, 0}));  // untouched

    // Re-lay later: at the next toolkit step.
    g->find("hidden")->setActive(true);
    grid->repositionLater();
    m_Ui->step(1.0f / 60.0f);
    EXPECT_EQ(at("hidden"), (Vec2{0, 0}));
    // "hidden" sorts first and takes (0, 0), where it already was, so it is the move of "slot_1"
    // to the second cell that proves the grid was laid out again.
    EXPECT_EQ(at("slot_1"), (Vec2{100, 0}));
}

TEST_F(InteractionTest, TweensRunOnceLoopAndCallTheirFinishedHandlersOnce) {
    GameObject* o = make("Moving");
    o->addComponent<TextureWidget>();
    int finished = 0;
    auto* move = TweenPosition::begin(*o, 0.25f, {100, 0, 0});
    move->addOnFinished([&] { ++finished; });
    // Half a second is twice the tween's duration, so a handler wrongly called on each frame after
    // the end would push the count above 1. A finished tween disables itself.
    for (int i = 0; i < 30; ++i)
        m_Ui->step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 100.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(move->enabled());

    auto* fade = TweenAlpha::begin(*o, 0.5f, 0.0f);
    // The timing is replaced after begin(), and play() then starts the tween with the new delay
    // and style.
    fade->setTiming(0.5f, 0.25f, TweenStyle::PingPong);
    fade->play();
    for (int i = 0; i < 15; ++i)
        m_Ui->step(1.0f / 60.0f);  // still in its delay
    EXPECT_FLOAT_EQ(o->getComponent<TextureWidget>()->alpha(), 1.0f);
    for (int i = 0; i < 45; ++i)
        m_Ui->step(1.0f / 60.0f);  // 0.75 s into the ping-pong: on the way back
    // 0.75 s at 0.5 s per pass is 1.5 passes: alpha went from 1 to 0 and is halfway back. A
    // ping-pong has no end, so the tween stays enabled.
    EXPECT_NEAR(o->getComponent<TextureWidget>()->alpha(), 0.5f, 0.02f);
    EXPECT_TRUE(fade->enabled());

    auto* grow = TweenScale::begin(*o, 0.1f, {2, 2, 1});
    for (int i = 0; i < 10; ++i)
        m_Ui->step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 2.0f);
    EXPECT_FALSE(grow->enabled());
}

// Counts end events that reach a component on the animated object, next to the handler the test
// registers by name on the Animator.
class EndListener : public AnimationListener {
    ENGINE_COMPONENT(EndListener, AnimationListener)
public:
    int m_Ends = 0;
    // Returns true only for the event it counts, so "Halfway" leaves m_Ends unchanged.
    bool onAnimationEvent(std::string_view name) override {
        if (name != "__END_ANIMATION__")
            return false;
        ++m_Ends;
        return true;
    }
};

TEST_F(InteractionTest, AnimationsApplyTracksAndFireNamedEvents) {
    GameObject* o = make("Animated");
    o->addComponent<TextureWidget>();
    auto* listener = o->addComponent<EndListener>();
    auto clip = std::make_shared<AnimationClip>();
    clip->m_Name = "fade";
    clip->m_Length = 0.5f;
    clip->m_Tracks.push_back({"", AnimatedProperty::Alpha, {{0.0f, 0.0f, {}}, {0.5f, 1.0f, {}}}});
    clip->m_Events.push_back({0.5f, "__END_ANIMATION__"});
    // Added after the later event, yet it must fire first: events go by their time, not by their
    // place in the list.
    clip->m_Events.push_back({0.25f, "Halfway"});
    auto* animator = o->addComponent<Animator>();
    animator->addClip(clip);
    animator->addClip(clip);  // a second add under the same name is ignored
    int halfway = 0;
    animator->addEventHandler("Halfway", [&] { ++halfway; });
    ASSERT_TRUE(animator->play("fade"));
    for (int i = 0; i < 15; ++i)
        m_Ui->step(1.0f / 60.0f);
    // 15 frames are 0.25 s, half of the clip, so alpha is halfway from 0 to 1 and only the
    // "Halfway" event is due.
    EXPECT_NEAR(o->getComponent<TextureWidget>()->alpha(), 0.5f, 0.01f);
    EXPECT_EQ(halfway, 1);
    EXPECT_EQ(listener->m_Ends, 0);
    for (int i = 0; i < 30; ++i)
        m_Ui->step(1.0f / 60.0f);
    // By now 0.75 s have passed, beyond the clip's 0.5 s. The end event must fire once, and the
    // last key's alpha must stay in place after playback stops.
    EXPECT_EQ(listener->m_Ends, 1);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_FLOAT_EQ(o->getComponent<TextureWidget>()->alpha(), 1.0f);

    // States are counted from 1. Index 2 giving null also shows that adding the clip twice left a
    // single state.
    EXPECT_EQ(animator->state(1), animator->state("fade"));
    EXPECT_EQ(animator->state(2), nullptr);
    EXPECT_FALSE(animator->play("missing"));
}

TEST_F(InteractionTest, FrameAnimationSwitchesSpritesAndLoops) {
    GameObject* o = make("Eyes");
    auto* sprite = o->addComponent<Sprite>();
    sprite->setAtlas(atlas());
    auto* animator = o->addComponent<Animator>();
    // At 10 frames per second each sprite lasts 0.1 s, or 6 steps. The checks fall at 0.15 s and
    // 0.25 s, in the middle of a sprite's time, so rounding in the summed steps cannot change the
    // outcome.
    animator->addClip(AnimationClip::frames("blink", {"box", "icon"}, 10.0f, AnimationWrap::Loop));
    animator->play("blink");
    // The first sprite shows as soon as play() is called, before any step.
    EXPECT_EQ(sprite->spriteName(), "box");
    for (int i = 0; i < 9; ++i)
        m_Ui->step(1.0f / 60.0f);
    EXPECT_EQ(sprite->spriteName(), "icon");
    for (int i = 0; i < 6; ++i)
        m_Ui->step(1.0f / 60.0f);
    EXPECT_EQ(sprite->spriteName(), "box");
    EXPECT_TRUE(animator->isPlaying());
}

TEST_F(InteractionTest, TextInputTakesCommittedTextAndShowsTheComposition) {
    GameObject* o = touchable("Input", nullptr);
    auto* label = make("Text", o)->addComponent<Label>();
    auto* input = o->addComponent<TextInputField>();
    input->setLabel(label);
    input->setCharacterLimit(4);
    std::string submitted;
    input->addOnSubmit([&](const std::string& s) { submitted = s; });
    tap(0, 0);
    EXPECT_TRUE(input->focused());
    EXPECT_EQ(m_Ui->focusedInput(), input);
    input->receiveText("[b]", false, 0);
    input->receiveText("ㅎ", true, 1);
    EXPECT_EQ(input->value(), "[b]");
    // The unfinished character appears in the label but not in value(). The typed "[b]" survives
    // stripMarkup(), so the field has to show brackets as plain text and not let them act as
    // markup.
    EXPECT_EQ(stripMarkup(label->text()), U"[b]ㅎ");
    // "[b]" already fills three of the four places, so only the first of the two characters fits.
    // The limit cannot be in bytes, as this one character takes three of them in UTF-8.
    input->receiveText("한글", false, 0);
    EXPECT_EQ(input->value(), "[b]한");  // four code points at most
    input->submit();
    EXPECT_EQ(submitted, "[b]한");
    tap(300, 300);  // a press elsewhere takes the focus away
    EXPECT_FALSE(input->focused());
}

}  // namespace
}  // namespace engine::ui
