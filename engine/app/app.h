#pragma once
// The frame loop. One frame, in order:
//   1. platform events and the input snapshot      6. routines due (next frame, waits, conditions)
//   2. focus changes and quit                        7. lateUpdate
//   3. the main-thread queue                         8. toolkit steps, then end-of-frame destroys
//   4. fixed steps (0.02 s, at most 5 a frame)       9. render
//   5. onStart of new components, then update       10. end-of-frame waits
// While the application has no focus nothing after step 2 runs, and the time away never enters a delta.
// On a virtual clock frames are not paced: a frame waits in real time only while outside work is out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/platform.h"
#include "engine/app/renderer.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace engine {

class App {
public:
    explicit App(std::unique_ptr<Platform> platform);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    static App* current();

    Platform& platform() { return *m_Platform; }
    Scene& scene() { return m_Scene; }
    Input& input() { return m_Input; }
    // Input a program adds itself (a bot, a tour): merged after the platform's events into every frame's
    // snapshot, whatever the platform, so scripted taps reach a window exactly as they reach a headless run.
    ScriptedInput& injectedInput() { return m_Injected; }
    // The screen size read when the app was made; later window resizes do not change it.
    ScreenSize startupScreenSize() const { return m_StartupScreen; }

    // Runs one frame. False once the application has quit.
    bool step();
    // Runs frames until quit; returns the exit code.
    int run();
    // Ends the application after the current frame (quit hooks run then).
    void quit() { m_QuitRequested = true; }
    bool hasQuit() const { return m_HasQuit; }
    bool focused() const { return m_Focused; }
    // Frames in a row whose render presented nothing new; from kFRAMES_BEFORE_IDLE on the loop waits for
    // the platform's events (at most kIDLE_WAIT_SECONDS) instead of pacing at the frame rate.
    int unchangedFrames() const { return m_UnchangedFrames; }
    static constexpr int kFRAMES_BEFORE_IDLE = 30;
    static constexpr double kIDLE_WAIT_SECONDS = 0.1;
    static constexpr double kUNFOCUSED_WAIT_SECONDS = 0.5;
    // On a virtual clock (headless), the longest real wait of one frame for work running off the main
    // thread (engine::OutsideWork) to hand its result over.
    static constexpr double kOUTSIDE_WORK_WAIT_SECONDS = 0.005;
    bool openUrl(const std::string& url);

    // Raised after the components' onApplicationFocus; once with true in the first frame.
    Event<bool> focusChanged;
    Event<> quitting;

    // Steps run in frame step 8, in the order added (the widget toolkit: tweens, animations, layout).
    int addToolkitStep(std::function<void()> step);
    void removeToolkitStep(int id);
    void setRenderer(std::unique_ptr<Renderer> renderer) { m_Renderer = std::move(renderer); }
    Renderer* renderer() const { return m_Renderer.get(); }

private:
    void applyFocus(bool focused);
    void runFixedSteps(float delta);
    void finishQuit();

    std::unique_ptr<Platform> m_Platform;
    Input m_Input;
    ScriptedInput m_Injected;
    Scene m_Scene;
    ScreenSize m_StartupScreen;
    std::unique_ptr<Renderer> m_Renderer;
    struct ToolkitStep {
        int m_Id;
        std::function<void()> m_Run;
    };
    std::vector<ToolkitStep> m_ToolkitSteps;
    int m_NextStepId = 0;
    double m_LastNow = 0;
    int m_UnchangedFrames = 0;
    double m_FixedAccumulator = 0;
    bool m_Focused = true;
    bool m_FirstFrame = true;
    bool m_QuitRequested = false;
    bool m_HasQuit = false;
    App* m_Previous = nullptr;
};

}  // namespace engine
