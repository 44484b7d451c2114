#pragma once
// Drives a whole game without a window for tests: frames, taps, back key, typing, focus, captured log lines.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/app.h"
#include "engine/app/headless_platform.h"
#include "engine/core/log.h"

namespace engine {

class HeadlessGame {
public:
    // The pixel centre of an object on screen, or nothing when it has no on-screen area (the widget toolkit
    // installs the resolver; games without one can only tap pixels).
    using ScreenCentreResolver = std::function<std::optional<Vec2>(GameObject&)>;
    static void setScreenCentreResolver(ScreenCentreResolver resolver);

    explicit HeadlessGame(HeadlessSettings settings = {});
    ~HeadlessGame();

    App& app() { return *m_App; }
    Scene& scene() { return m_App->scene(); }
    HeadlessPlatform& platform() { return *m_Platform; }
    LogCapture& log() { return m_Log; }

    void step(int frames = 1);
    // Steps until `reached` holds (checked before every frame); false when `maxFrames` ran out first.
    bool stepUntil(const std::function<bool()>& reached, int maxFrames);

    // A press and release at a pixel (origin bottom left); returns after the release frame.
    void tap(Vec2 pixel);
    // Taps the centre of the active object at `path` under `root` ("Popup/OkButton"). False, with a log line,
    // when there is no such active object or it has no place on screen.
    bool tapObject(GameObject* root, std::string_view path);
    // Same, under the object tagged `uiRootTag`.
    bool tapObject(std::string_view path, std::string_view uiRootTag = "UIRoot");

    void pressBack();
    void type(std::string text);
    void compose(std::string text, int cursor);
    void loseFocus();
    void regainFocus();

private:
    LogCapture m_Log;  // first, so it sees everything the app logs
    HeadlessPlatform* m_Platform = nullptr;
    std::unique_ptr<App> m_App;
};

}  // namespace engine
