/*
 * Checks routines, the coroutines a component starts: when each kind of wait resumes, what ends a
 * routine, and what happens when a routine calls back into the engine. Runner's bodies count steps
 * or write a log, Reentrant's bodies change the engine's state from inside a step. A test starts a
 * body with startRoutine, advances time with h.frames and compares the counts, the log and the
 * handle. The first step runs inside startRoutine, so the expected values already include one step
 * before a frame has passed. The headless app advances 1/60 s per frame, on which the expected
 * frame counts rest.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "recorder.h"

using namespace engine;
using enginetest::HeadlessApp;

namespace {

class Runner : public Component {
    ENGINE_COMPONENT(Runner, Component)
public:
    // In waitSeconds, 1 means that the routine is waiting and 2 that it has finished; in
    // everyFrame it grows by one per step.
    int m_Steps = 0;
    // Stays -1 until a waitSeconds routine gets past its wait.
    int64_t m_ResumedFrame = -1;

    Routine waitSeconds(float seconds) {
        ++m_Steps;
        co_await Wait(seconds);
        m_ResumedFrame = Time::frameCount();
        ++m_Steps;
    }
    // Never ends by itself, so if its handle stops running, something from outside ended it.
    Routine everyFrame() {
        for (;;) {
            ++m_Steps;
            co_await NextFrame{};
        }
    }
    // The coroutine keeps a reference to log, not a copy, so the vector must outlive the routine.
    Routine inner(std::vector<std::string>& log) {
        log.push_back("inner begins");
        co_await NextFrame{};
        log.push_back("inner ends");
    }
    Routine outer(std::vector<std::string>& log) {
        log.push_back("outer begins");
        // Awaiting a routine runs it nested, and this body goes on in the same frame in which
        // inner ends.
        co_await inner(log);
        log.push_back("outer ends");
    }
};

// Member order matters: h comes first so that the app exists when the initializers below it create
// the object and its component.
struct RoutineTest : ::testing::Test {
    HeadlessApp h;
    GameObject* object = GameObject::create("Host");
    Runner* runner = object->addComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    auto handle = runner->startRoutine(runner->everyFrame());
    EXPECT_EQ(runner->m_Steps, 1);
    EXPECT_TRUE(handle.running());
    // One step inside startRoutine plus one in each of three frames gives 4.
    h.frames(3);
    EXPECT_EQ(runner->m_Steps, 4);
}

struct WaitCase {
    float m_Seconds;
    int m_FramesUntilResume;  // 0: resumes inside startRoutine
    // Found by GoogleTest when it prints a parameter, so a failure shows the wait and not raw
    // bytes.
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << "wait " << c.m_Seconds << " s"; }
};

// Joins the shared fixture with a parameter, so that the wait cases can use the same runner.
class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesInTheFirstFrameWhoseTimeReachesTheWait) {
    const auto c = GetParam();
    h.frames(1);
    const int64_t startFrame = Time::frameCount();
    auto handle = runner->startRoutine(runner->waitSeconds(c.m_Seconds));
    if (c.m_FramesUntilResume == 0) {
        // A wait of zero or less does not suspend: both increments happen before startRoutine
        // returns.
        EXPECT_EQ(runner->m_Steps, 2);
        EXPECT_FALSE(handle.running()) << "a finished routine leaves an empty handle";
        return;
    }
    // Stops one frame short of the due one. For 0.05 s that is two frames, or 0.0333 s, and the
    // third frame reaches the wait.
    h.frames(c.m_FramesUntilResume - 1);
    EXPECT_EQ(runner->m_Steps, 1) << "resumed too early";
    h.frames(1);
    EXPECT_EQ(runner->m_Steps, 2);
    EXPECT_EQ(runner->m_ResumedFrame, startFrame + c.m_FramesUntilResume);
    EXPECT_FALSE(handle.running());
}

// A wait between two frames rounds up: 0.02 s is past one frame (0.0167 s), so it takes 2. Waits
// of 0.05, 1 and 2 s fall exactly on frames 3, 60 and 120, so rounding in the summed frame time
// must not cost an extra frame.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(WaitCase{0.0f, 0}, WaitCase{-1.0f, 0}, WaitCase{1.0f / 60.0f, 1},
                                           WaitCase{0.02f, 2}, WaitCase{0.05f, 3}, WaitCase{1.0f, 60},
                                           WaitCase{2.0f, 120}));

struct StopCase {
    const char* m_What;
    bool m_Stops;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.m_What; }
};

class RoutineLifetimeTest : public ::testing::TestWithParam<StopCase> {};

// Each case switches off or destroys something at or above the routine's host; only disabling the
// component leaves the routine running.
TEST_P(RoutineLifetimeTest, EndsWithItsObjectButNotWithItsComponent) {
    const auto c = GetParam();
    HeadlessApp h;
    auto* grandparent = GameObject::create("Grandparent");
    auto* parent = GameObject::create("Parent", grandparent);
    auto* host = GameObject::create("Host", parent);
    auto* runner = host->addComponent<Runner>();
    auto handle = runner->startRoutine(runner->everyFrame());
    h.frames(1);
    std::string what = c.m_What;
    if (what == "self")
        host->setActive(false);
    if (what == "parent")
        parent->setActive(false);
    if (what == "grandparent")
        grandparent->setActive(false);
    if (what == "component")
        runner->setEnabled(false);
    if (what == "destroy")
        Destroy(host);
    if (what == "destroy parent")
        Destroy(parent);
    // Checked before another frame runs: the routine ends at the call itself, even for Destroy,
    // which removes the object only at the end of a frame.
    EXPECT_EQ(handle.running(), !c.m_Stops);
    // Read before the frames below, while a runner pending destruction is still valid.
    int before = runner->m_Steps;
    h.frames(2);
    // A prefix test that matches both destroy cases. The sweep in the frames above deleted the
    // runner, so it must not be read any more.
    if (what.rfind("destroy", 0) == 0)
        return;  // the runner is gone
    // The surviving routine takes one step in each of the two frames.
    EXPECT_EQ(runner->m_Steps, c.m_Stops ? before : before + 2);
    EXPECT_EQ(runner->runningRoutineCount(), c.m_Stops ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Causes, RoutineLifetimeTest,
                         ::testing::Values(StopCase{"self", true}, StopCase{"parent", true},
                                           StopCase{"grandparent", true}, StopCase{"destroy", true},
                                           StopCase{"destroy parent", true}, StopCase{"component", false}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in parameter
                             // names, so "destroy parent" becomes "destroy_parent".
                             std::string name = info.param.m_What;
                             for (auto& ch : name) {
                                 if (ch == ' ')
                                     ch = '_';
                             }
                             return name;
                         });

TEST_F(RoutineTest, ReactivatedObjectDoesNotResumeAnOldRoutine) {
    auto handle = runner->startRoutine(runner->everyFrame());
    object->setActive(false);
    object->setActive(true);
    h.frames(2);
    // Still only the step made inside startRoutine: deactivation ended the routine for good, and
    // activation does not bring it back.
    EXPECT_EQ(runner->m_Steps, 1);
    EXPECT_FALSE(handle);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedWithAWarning) {
    object->setActive(false);
    LogCapture log;
    auto handle = runner->startRoutine(runner->everyFrame());
    EXPECT_FALSE(handle.running());
    // everyFrame() was called, yet the count is 0: calling a body only creates the routine, and
    // startRoutine runs its first step.
    EXPECT_EQ(runner->m_Steps, 0);
    EXPECT_TRUE(log.contains("Routine not started: 'Host (Runner)' is not active"));
}

TEST_F(RoutineTest, StartOnObjectPendingDestructionIsRefused) {
    Destroy(object);
    LogCapture log;
    EXPECT_FALSE(runner->startRoutine(runner->everyFrame()));
    EXPECT_TRUE(log.contains("Routine not started"));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCallerContinues) {
    std::vector<std::string> log;
    // Starting outer runs straight on into inner up to its NextFrame, so both opening entries are
    // logged before any frame.
    auto handle = runner->startRoutine(runner->outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins"}));
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer ends"}));
    EXPECT_FALSE(handle.running());
}

TEST_F(RoutineTest, StoppingTheOuterRoutineAlsoEndsTheNestedOne) {
    std::vector<std::string> log;
    auto handle = runner->startRoutine(runner->outer(log));
    handle.stop();
    EXPECT_FALSE(handle.running());
    h.frames(2);
    // Only the two opening entries remain, as neither body reached its second half.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(h.app->scene().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, UntilResumesInTheFirstPassWherePredicateHolds) {
    bool open = false;
    int resumed = 0;
    // The captures live in the lambda object and not in the coroutine, so body must stay alive as
    // long as a routine started from it can resume.
    auto body = [&]() -> Routine {
        co_await Until([&] { return open; });
        ++resumed;
    };
    runner->startRoutine(body());
    h.frames(3);
    EXPECT_EQ(resumed, 0);
    open = true;
    h.frames(1);
    EXPECT_EQ(resumed, 1);
    // Already true: no pause at all.
    runner->startRoutine(body());
    EXPECT_EQ(resumed, 2);
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheComponentOnly) {
    // A second component on the same object, to show that stopping goes by component and not by
    // object.
    auto* other = object->addComponent<Runner>();
    auto a = runner->startRoutine(runner->everyFrame());
    auto b = runner->startRoutine(runner->everyFrame());
    auto c = other->startRoutine(other->everyFrame());
    runner->stopAllRoutines();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
}

// Routine bodies that call back into the engine from inside a step.
class Reentrant : public Component {
    ENGINE_COMPONENT(Reentrant, Component)
public:
    // Set by the test from startRoutine's result; stopsItself uses it to stop the routine it is
    // running in.
    RoutineHandle m_Self;
    std::vector<std::string> m_Log;

    // Has no wait, so it is finished by the time startRoutine returns.
    Routine child(int n) {
        m_Log.push_back("child " + std::to_string(n));
        co_return;
    }
    Routine startsAnother() {
        m_Log.push_back("parent step");
        startRoutine(child(1));  // runs synchronously inside this step
        m_Log.push_back("parent continues");
        co_await NextFrame{};
        m_Log.push_back("parent resumed");
    }
    Routine stopsItself() {
        m_Log.push_back("before stop");
        // Stopping from inside does not cut the step short: the code runs on to the next co_await
        // and is not resumed from there.
        m_Self.stop();
        m_Log.push_back("rest of the step still runs");
        co_await NextFrame{};
        m_Log.push_back("never");
    }
    Routine hidesItsObject() {
        m_Log.push_back("hiding");
        // Deactivating the host ends its routines, this one included, but the running step still
        // reaches its co_await.
        gameObject().setActive(false);
        co_await NextFrame{};
        m_Log.push_back("never");
    }
    Routine destroysItsObject() {
        m_Log.push_back("destroying");
        Destroy(&gameObject());
        co_await NextFrame{};
        m_Log.push_back("never");
    }
};

TEST(RoutineReentryTest, StartingAnotherRoutineInsideAStepRunsItAtOnce) {
    HeadlessApp h;
    auto* r = GameObject::create("Host")->addComponent<Reentrant>();
    r->startRoutine(r->startsAnother());
    // The child's entry sits between the parent's two, which shows the nested start ran at once
    // and was not queued.
    EXPECT_EQ(r->m_Log, (std::vector<std::string>{"parent step", "child 1", "parent continues"}));
    h.frames(1);
    EXPECT_EQ(r->m_Log.back(), "parent resumed");
}

TEST(RoutineReentryTest, RoutineStoppingItselfEndsAfterItsCurrentStep) {
    HeadlessApp h;
    auto* r = GameObject::create("Host")->addComponent<Reentrant>();
    // The handle is stored before the first step can use it: start through a NextFrame-first wrapper.
    auto starter = [r]() -> Routine {
        co_await NextFrame{};
        // m_Self is the handle of this outer routine, so stopping it ends stopsItself as the
        // nested part.
        co_await r->stopsItself();
    };
    r->m_Self = r->startRoutine(starter());
    // The first frame passes the NextFrame and runs the stopping step; the other two show that
    // nothing resumes later.
    h.frames(3);
    EXPECT_EQ(r->m_Log, (std::vector<std::string>{"before stop", "rest of the step still runs"}));
    EXPECT_FALSE(r->m_Self);
    EXPECT_EQ(h.app->scene().runningRoutineCount(), 0u);
}

TEST(RoutineReentryTest, RoutineThatHidesOrDestroysItsObjectEnds) {
    HeadlessApp h;
    auto* hidden = GameObject::create("Hidden")->addComponent<Reentrant>();
    auto* destroyed = GameObject::create("Destroyed")->addComponent<Reentrant>();
    // The first step hides the object before startRoutine returns, so the returned handle is
    // already empty.
    auto a = hidden->startRoutine(hidden->hidesItsObject());
    auto b = destroyed->startRoutine(destroyed->destroysItsObject());
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(hidden->m_Log, std::vector<std::string>{"hiding"});
    // These frames sweep the destroyed object, so only the hidden one's log is read afterwards.
    h.frames(2);
    EXPECT_EQ(hidden->m_Log, std::vector<std::string>{"hiding"});
    EXPECT_EQ(h.app->scene().runningRoutineCount(), 0u);
}

TEST(RoutineEndOfFrameTest, ResumesAfterRenderInTheSameFrame) {
    HeadlessApp h;
    std::vector<std::string> log;
    struct Probe : Renderer {
        std::vector<std::string>* m_Log;
        void render(Scene&) override { m_Log->push_back("render"); }
    };
    auto probe = std::make_unique<Probe>();
    // Must be set before the probe is moved into the app, since render() writes through this
    // pointer.
    probe->m_Log = &log;
    h.app->setRenderer(std::move(probe));
    auto* r = GameObject::create("Host")->addComponent<Runner>();
    auto body = [&]() -> Routine {
        co_await EndOfFrame{};
        log.push_back("end of frame");
        // Awaited during the end of a frame, this waits for the end of the next one, so a second
        // render comes in between.
        co_await EndOfFrame{};
        log.push_back("end of next frame");
    };
    r->startRoutine(body());
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"render", "end of frame"}));
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"render", "end of frame", "render", "end of next frame"}));
}

}  // namespace
