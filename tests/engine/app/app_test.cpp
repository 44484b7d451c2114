/*
 * Drives an App one step at a time on platforms whose clock, focus and input the test sets, and
 * checks what each frame leaves behind. A test keeps a raw pointer to the platform it gives away,
 * changes something on it, then calls step, which polls that platform. Results come back through
 * the App and through process-wide state: Time, MainThread, OutsideWork and the random source.
 * Listeners such as the focus log must subscribe before the first step, because the startup focus
 * is raised there.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "engine/app/app.h"
#include "engine/app/headless_platform.h"
#include "engine/core/main_thread.h"
#include "engine/core/outside_work.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// A platform whose clock the test sets, to see what the loop does with real gaps.
class ClockPlatform : public Platform {
public:
    double m_Now = 0;
    // Focus changes for the next poll to hand out, in order; empty means that nothing changed.
    std::vector<bool> m_Focus;
    void pollEvents(PlatformEvents& out) override {
        out.m_FocusChanges = std::move(m_Focus);
        // A moved-from vector has no promised content, so it is cleared to make sure a change is
        // delivered only once.
        m_Focus.clear();
    }
    double now() override { return m_Now; }
    bool hasWindow() const override { return false; }
    ScreenSize screenSize() const override { return {1080, 2340}; }
    DeviceInfo deviceInfo() const override { return {}; }
    uint64_t randomSeed() const override { return 0; }
    bool openUrl(const std::string&) override { return true; }
};

// Pairs an App with the platform it owns. The raw pointer stays valid only as long as the App
// does.
struct ClockApp {
    ClockApp() {
        auto p = std::make_unique<ClockPlatform>();
        // Taken before the move, which leaves p null.
        platform = p.get();
        app = std::make_unique<App>(std::move(p));
    }
    // Runs one step at the given clock value and returns the delta Time holds afterwards. When the
    // step runs no frame, as without focus, that value does not describe this step, so such
    // callers ignore it.
    float frameAt(double now) {
        platform->m_Now = now;
        app->step();
        return Time::deltaTime();
    }
    ClockPlatform* platform;
    std::unique_ptr<App> app;
};

TEST(AppClockTest, DeltaIsCappedAndTheTimeAwayNeverEntersIt) {
    ClockApp c;
    EXPECT_FLOAT_EQ(c.frameAt(0.0), 1.0f / 60.0f) << "first frame has a nominal delta";
    EXPECT_NEAR(c.frameAt(0.05), 0.05f, 1e-6f);
    // The gap is 4.95 s, and only a third of a second of it reaches the delta.
    EXPECT_NEAR(c.frameAt(5.0), 1.0f / 3.0f, 1e-6f) << "a stall is capped";
    c.platform->m_Focus = {false};
    c.frameAt(6.0);
    // Read after the step that takes the focus away, so the check below covers only the step at
    // 100.0, which comes with the focus already gone.
    int64_t frames = Time::frameCount();
    c.frameAt(100.0);
    EXPECT_EQ(Time::frameCount(), frames) << "no frames while unfocused";
    c.platform->m_Focus = {true};
    // The clock has moved 400 s since the last step, yet the delta is the nominal 1/60 and not
    // even the cap of 1/3.
    EXPECT_NEAR(c.frameAt(500.0), 1.0f / 60.0f, 1e-6f) << "the frame after regaining focus is a normal one";
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 500.0) << "real time still counts the time away";
    // Measured from 500.0, so the frame that regained the focus also became the new base for the
    // delta.
    EXPECT_NEAR(c.frameAt(500.02), 0.02f, 1e-5f);
}

// Both numbers come from ClockPlatform::screenSize and are there before any step has run.
TEST(AppClockTest, StartupScreenSizeIsReadOnce) {
    ClockApp c;
    EXPECT_EQ(c.app->startupScreenSize().m_Width, 1080);
    EXPECT_EQ(c.app->startupScreenSize().m_Height, 2340);
}

// An App on the headless platform with known settings and a log of its focus events. The App is
// declared last and so destroyed first, while the log its subscription writes to still exists.
struct HeadlessAppTest : ::testing::Test {
    HeadlessAppTest() {
        HeadlessSettings s;
        s.m_SystemLanguage = "Korean";
        s.m_CultureName = "Korean (Korea)";
        s.m_UtcOffsetMinutes = 540;
        s.m_Screen = {1080, 1920};
        s.m_Seed = 42;
        auto p = std::make_unique<HeadlessPlatform>(s);
        platform = p.get();
        app = std::make_unique<App>(std::move(p));
        app->focusChanged.subscribe([this](bool f) { focusLog.push_back(f); });
    }
    std::vector<bool> focusLog;
    HeadlessPlatform* platform;
    std::unique_ptr<App> app;
};

TEST_F(HeadlessAppTest, FramesAreExactlyOneSixtiethAndFocusIsRaisedOnceAtStartup) {
    for (int i = 0; i < 120; ++i) {
        app->step();
        // Compared exactly, since the headless clock moves by whole nominal frames; 120 of them
        // make the 2.0 s checked below.
        ASSERT_EQ(Time::deltaTime(), 1.0f / 60.0f);
    }
    EXPECT_EQ(Time::frameCount(), 120);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 2.0);
    EXPECT_EQ(focusLog, std::vector<bool>{true});
}

TEST_F(HeadlessAppTest, DeviceFactsComeFromTheSettings) {
    auto info = app->platform().deviceInfo();
    EXPECT_EQ(info.m_SystemLanguage, "Korean");
    EXPECT_EQ(info.m_CultureName, "Korean (Korea)");
    EXPECT_EQ(info.m_UtcOffsetMinutes, 540);
    EXPECT_EQ(app->platform().randomSeed(), 42u);
    EXPECT_TRUE(app->platform().screenSize().portrait());
    EXPECT_TRUE(platform->keepScreenOn());
}

TEST(HeadlessSeedTest, TheSeedSettingFixesTheEngineRandomSource) {
    // Draws eight numbers from the process-wide source while a fresh App with this seed is alive.
    // Equal sequences for equal seeds mean that a new App restarts the source and carries nothing
    // over from the one before.
    auto draw = [](uint64_t seed) {
        HeadlessSettings s;
        s.m_Seed = seed;
        App app(std::make_unique<HeadlessPlatform>(s));
        std::vector<int> out;
        for (int i = 0; i < 8; ++i)
            out.push_back(randomSource().below(1000));
        return out;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

// With three frames away the steps go like this: the first raises the startup focus, the one after
// openUrl loses it, and it is back by the end of the three that follow. The empty address is
// refused and leaves no entry in the record.
TEST_F(HeadlessAppTest, OpeningAUrlIsRecordedAndCanTakeTheFocusAway) {
    platform->settings().m_FramesAwayOnOpenUrl = 3;
    app->step();
    EXPECT_TRUE(app->openUrl("https://example.invalid/store"));
    EXPECT_FALSE(app->openUrl(""));
    EXPECT_EQ(platform->openedUrls(), std::vector<std::string>{"https://example.invalid/store"});
    app->step();
    EXPECT_FALSE(app->focused());
    app->step();
    app->step();
    app->step();
    EXPECT_TRUE(app->focused());
    EXPECT_EQ(focusLog, (std::vector<bool>{true, false, true}));
}

// Two losses before one step add a single false to the log, since only a change from the current
// state is raised.
TEST_F(HeadlessAppTest, RepeatedFocusStatesAreNotRaisedTwice) {
    app->step();
    platform->loseFocus();
    platform->loseFocus();
    app->step();
    platform->regainFocus();
    app->step();
    EXPECT_EQ(focusLog, (std::vector<bool>{true, false, true}));
}

TEST_F(HeadlessAppTest, MainThreadQueueDrainsEveryFrameBeforeUpdates) {
    int ran = 0;
    MainThread::post([&] { ++ran; });
    // Posting only queues the work, even on the main thread; it runs inside the next step.
    EXPECT_EQ(ran, 0);
    app->step();
    EXPECT_EQ(ran, 1);
}

// Frames on the virtual clock are not paced, but while work off the main thread is out they wait for its
// handover: an answer that takes 100 ms of real time must not look like minutes of game time. Unpaced
// frames of an empty scene would number in the tens of thousands over those 100 ms.
TEST_F(HeadlessAppTest, VirtualClockWaitsForOutsideWorkInsteadOfRacingAhead) {
    std::atomic<bool> ran{false};
    // Taken before the thread starts, so the work counts as outstanding from the first step on.
    OutsideWork::Ticket ticket;
    std::thread worker([&ran, held = std::move(ticket)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Posted before the ticket is released. In the other order the loop could find nothing
        // outstanding and nothing queued, and run ahead in between.
        MainThread::post([&ran] { ran = true; });
        held.release();
    });
    int frames = 0;
    // The upper bound ends the loop if the answer never arrives, so a failure shows as a failed
    // check and not as a hang.
    while (!ran && frames < 100000) {
        app->step();
        ++frames;
    }
    // The posted work can run before the worker has released its ticket, so the pending count is
    // settled only after the join.
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_LT(frames, 2000) << "game time ran ahead of the outside work";
    EXPECT_EQ(OutsideWork::pending(), 0u);
}

// The first step logs 1 and 2 in the order they were added; after the removal the second step logs
// only 2.
TEST_F(HeadlessAppTest, ToolkitStepsRunInOrderAndCanBeRemoved) {
    std::vector<int> calls;
    int first = app->addToolkitStep([&] { calls.push_back(1); });
    app->addToolkitStep([&] { calls.push_back(2); });
    app->step();
    app->removeToolkitStep(first);
    app->step();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

// The quit is requested before run is called, so run has to notice it, raise quitting once and
// return 0.
TEST_F(HeadlessAppTest, PlatformQuitEndsTheLoop) {
    int quits = 0;
    app->quitting.subscribe([&] { ++quits; });
    app->step();
    platform->requestQuit();
    EXPECT_EQ(app->run(), 0);
    EXPECT_TRUE(app->hasQuit());
    EXPECT_EQ(quits, 1);
}

}  // namespace

// A platform with its own input, as a window delivers it: the scripted queue is not its own.
class WindowLikePlatform : public ClockPlatform {
public:
    std::vector<InputEvent> m_Events;
    void pollEvents(PlatformEvents& out) override {
        ClockPlatform::pollEvents(out);
        out.m_Input = std::move(m_Events);
        // Cleared for the same reason as the focus list: an event must not show up again in the
        // next frame.
        m_Events.clear();
    }
    bool hasWindow() const override { return true; }
};

// One injected tap spreads over two frames, the press in the first and the release in the second,
// so that game code sees both states.
TEST(AppInjectedInputTest, InjectedTapsReachTheSnapshotOfAnyPlatformAfterItsOwnEvents) {
    auto owned = std::make_unique<WindowLikePlatform>();
    WindowLikePlatform* platform = owned.get();
    App app(std::move(owned));
    app.injectedInput().tap({100, 200});
    app.step();
    ASSERT_TRUE(app.input().pointerDown()) << "the injected press arrives in the next frame";
    EXPECT_EQ(app.input().pointerPosition(), (Vec2{100, 200}));
    app.step();
    EXPECT_TRUE(app.input().pointerUp());

    // The platform's own touch and an injected back key in the same frame: both are seen.
    platform->m_Events = {InputEvent::touch(InputEventKind::TouchBegan, 5, {10, 10})};
    app.injectedInput().back();
    app.step();
    EXPECT_TRUE(app.input().backPressed());
    // The back key is no touch, so the count covers only the platform's own touch with id 5.
    ASSERT_EQ(app.input().touchCount(), 1u);
    EXPECT_EQ(app.input().touches()[0].m_Id, 5);
}

// The key is injected before the step that loses the focus, and that same step already holds it
// back. It stays queued and arrives in the step that regains the focus.
TEST(AppInjectedInputTest, InjectedInputWaitsWhileTheApplicationHasNoFocus) {
    auto owned = std::make_unique<WindowLikePlatform>();
    WindowLikePlatform* platform = owned.get();
    App app(std::move(owned));
    app.step();
    platform->m_Focus = {false};
    app.injectedInput().back();
    app.step();
    EXPECT_FALSE(app.input().backPressed());
    platform->m_Focus = {true};
    app.step();
    EXPECT_TRUE(app.input().backPressed()) << "the press is delivered once the focus is back";
}

namespace {

// Records the loop's waits for events; its renderer says whether a frame presented something new.
class WaitingPlatform : public ClockPlatform {
public:
    std::vector<double> m_Waits;
    // Records the wait and returns at once, so the test spends no real time and the clock moves
    // only where the test moves it.
    void waitForEvents(double seconds) override { m_Waits.push_back(seconds); }
};

class FlagRenderer : public Renderer {
public:
    // Points at the test's own flag, so the answer can be changed between frames after the App has
    // taken over the renderer.
    bool* m_Presented;
    explicit FlagRenderer(bool* presented) : m_Presented(presented) {}
    void render(Scene&) override {}
    bool presentedLastFrame() const override { return *m_Presented; }
};

}  // namespace

TEST(AppIdleTest, WaitsForEventsOnlyWhileNothingChangesOrWithoutFocus) {
    auto owned = std::make_unique<WaitingPlatform>();
    WaitingPlatform* platform = owned.get();
    App app(std::move(owned));
    bool presented = true;
    app.setRenderer(std::make_unique<FlagRenderer>(&presented));
    // Moves the clock by one nominal frame before each step, so the deltas stay ordinary and only
    // the renderer's answer or the focus decides about waiting.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            platform->m_Now += 1.0 / 60.0;
            app.step();
        }
    };
    frames(100);
    EXPECT_TRUE(platform->m_Waits.empty()) << "a screen that changes every frame keeps the frame rate";

    presented = false;
    // One frame short of the limit; the single frame after it is the one that must wait.
    frames(App::kFRAMES_BEFORE_IDLE - 1);
    EXPECT_TRUE(platform->m_Waits.empty()) << "a short pause in an animation does not idle";
    frames(1);
    ASSERT_EQ(platform->m_Waits.size(), 1u);
    EXPECT_DOUBLE_EQ(platform->m_Waits.back(), App::kIDLE_WAIT_SECONDS);

    bool postOnce = true;  // as a completion arriving from another thread in the middle of a frame
    app.addToolkitStep([&postOnce] {
        // The exchange lets the post happen in one frame only, though the step itself runs in each
        // frame from here on.
        if (std::exchange(postOnce, false))
            MainThread::post([] {});
    });
    frames(1);
    EXPECT_EQ(platform->m_Waits.size(), 1u) << "work posted during the frame is run next, not waited for";
    // One quiet frame is enough to wait again, so the posted work skipped a wait without
    // restarting the idle count.
    frames(1);
    EXPECT_EQ(platform->m_Waits.size(), 2u);

    presented = true;
    frames(1);
    EXPECT_EQ(platform->m_Waits.size(), 2u) << "the first change redraws at the frame rate again";

    // The renderer still reports new pictures here, so this wait comes from the lost focus alone,
    // at once and with its own duration.
    platform->m_Focus = {false};
    frames(1);
    ASSERT_EQ(platform->m_Waits.size(), 3u);
    EXPECT_DOUBLE_EQ(platform->m_Waits.back(), App::kUNFOCUSED_WAIT_SECONDS) << "no focus: only wait";
}
