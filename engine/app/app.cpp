#include "engine/app/app.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/outside_work.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine {
namespace {
App* g_Current = nullptr;
constexpr double kNOMINAL_FRAME = 1.0 / 60.0;
}  // namespace

App::App(std::unique_ptr<Platform> platform)
    : m_Platform(std::move(platform)), m_StartupScreen(m_Platform->screenSize()), m_Previous(g_Current) {
    g_Current = this;
    Time::reset();
    MainThread::markCurrent();
    randomSource().reseed(m_Platform->randomSeed());
    m_Platform->setKeepScreenOn(true);
}

App::~App() {
    m_Scene.destroyAll();
    MainThread::discardPending();
    if (g_Current == this)
        g_Current = m_Previous;
}

App* App::current() {
    return g_Current;
}

bool App::openUrl(const std::string& url) {
    return m_Platform->openUrl(url);
}

int App::addToolkitStep(std::function<void()> step) {
    m_ToolkitSteps.push_back({++m_NextStepId, std::move(step)});
    return m_NextStepId;
}

void App::removeToolkitStep(int id) {
    m_ToolkitSteps.erase(std::remove_if(m_ToolkitSteps.begin(), m_ToolkitSteps.end(),
                                        [id](const ToolkitStep& s) { return s.m_Id == id; }),
                         m_ToolkitSteps.end());
}

void App::applyFocus(bool focused) {
    m_Focused = focused;
    if (focused)
        m_LastNow = Time::realtimeSinceStartup() - kNOMINAL_FRAME;
    if (!focused)
        m_Input.clear();
    m_Scene.broadcastFocus(focused);
    focusChanged.raise(focused);
}

void App::runFixedSteps(float delta) {
    m_FixedAccumulator += delta;
    const double step = Time::kFIXED_STEP;
    int steps = 0;
    Time::setInFixedStep(true);
    while (m_FixedAccumulator + 1e-9 >= step && steps < Time::kMAX_FIXED_STEPS_PER_FRAME) {
        m_FixedAccumulator -= step;
        m_Input.setFixedStepIndex(steps);
        m_Scene.runFixedUpdate();
        ++steps;
    }
    Time::setInFixedStep(false);
    m_Input.setFixedStepIndex(0);
    // Time beyond the cap is dropped rather than replayed in later frames.
    if (m_FixedAccumulator >= step)
        m_FixedAccumulator = 0;
}

void App::finishQuit() {
    m_HasQuit = true;
    m_Scene.broadcastQuit();
    quitting.raise();
}

bool App::step() {
    if (m_HasQuit)
        return false;

    PlatformEvents events;
    m_Platform->pollEvents(events);
    const double now = m_Platform->now();
    Time::setRealtime(now);

    if (m_FirstFrame) {
        m_FirstFrame = false;
        m_LastNow = now - kNOMINAL_FRAME;
        applyFocus(true);
    }
    for (bool change : events.m_FocusChanges) {
        if (change != m_Focused)
            applyFocus(change);
    }
    if (events.m_QuitRequested || m_QuitRequested) {
        finishQuit();
        return false;
    }
    if (!m_Focused) {
        m_UnchangedFrames = 0;
        m_Platform->waitForEvents(kUNFOCUSED_WAIT_SECONDS);
        m_Platform->endFrame();
        return true;
    }

    float delta;
    if (auto fixed = m_Platform->fixedFrameDelta()) {
        delta = *fixed;
    } else {
        delta = static_cast<float>(std::clamp(now - m_LastNow, 0.0, static_cast<double>(Time::kMAX_DELTA)));
    }
    m_LastNow = now;
    Time::beginFrame(std::min(delta, Time::kMAX_DELTA), now);
    // Injected input waits while the application has no focus, as a finger would.
    for (InputEvent& event : m_Injected.takeFrame())
        events.m_Input.push_back(std::move(event));
    m_Input.beginFrame(events.m_Input);

    MainThread::drain();
    runFixedSteps(Time::deltaTime());
    m_Scene.runStart();
    m_Scene.runUpdate();
    m_Scene.runRoutines();
    m_Scene.runLateUpdate();
    for (size_t i = 0; i < m_ToolkitSteps.size(); ++i) {
        auto run = m_ToolkitSteps[i].m_Run;  // a step may add or remove steps
        run();
    }
    m_Scene.sweepDestroyed();
    if (m_Renderer) {
        m_Renderer->render(m_Scene);
        m_UnchangedFrames = m_Renderer->presentedLastFrame() ? 0 : m_UnchangedFrames + 1;
    }
    m_Scene.runEndOfFrame();
    // Work posted from other threads is taken at the next frame, so it is not waited for.
    if (m_UnchangedFrames >= kFRAMES_BEFORE_IDLE && MainThread::pending() == 0 && !m_QuitRequested)
        m_Platform->waitForEvents(kIDLE_WAIT_SECONDS);
    // A virtual clock steps on without sleeping, except while work off the main thread is out: then game
    // time would run ahead of real answers (a download would seem to take minutes), so the frame waits for
    // the next handover, or a short real time at most.
    if (m_Platform->fixedFrameDelta() && OutsideWork::pending() > 0 && !m_QuitRequested)
        MainThread::waitForPost(kOUTSIDE_WORK_WAIT_SECONDS);
    m_Platform->endFrame();

    if (m_QuitRequested) {
        finishQuit();
        return false;
    }
    return true;
}

int App::run() {
    while (step()) {
    }
    return 0;
}

}  // namespace engine
