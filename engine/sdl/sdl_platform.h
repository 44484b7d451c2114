#pragma once
// The windowed platform on SDL2: one resizable window, the mouse as touch 0 (and so the primary pointer),
// real touches as touches 1 and up, Escape and the Android back key as the back key, text input with IME
// composition, focus and quit. Positions are window pixels with the origin at the bottom left, y up.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/platform.h"

struct SDL_Window;
union SDL_Event;

namespace engine::sdl {

struct SdlSettings {
    std::string m_Title = "Story";
    // Window size in pixels; 0 picks a 9:16 portrait window that fits the display.
    int m_Width = 0;
    int m_Height = 0;
    std::string m_AppVersion = "1.0.0";
    bool m_Hidden = false;  // tests: a window that never shows
};

class SdlPlatform final : public Platform {
public:
    // nullptr and a log line when there is no display or the window cannot be made.
    static std::unique_ptr<SdlPlatform> create(const SdlSettings& settings = {});
    ~SdlPlatform() override;

    void pollEvents(PlatformEvents& out) override;
    double now() override;
    void endFrame() override;
    void waitForEvents(double seconds) override;
    bool hasWindow() const override { return true; }
    ScreenSize screenSize() const override;
    DeviceInfo deviceInfo() const override;
    uint64_t randomSeed() const override { return m_Seed; }
    // Only http, https and mailto links are handed to the system; anything else is refused with a log line.
    bool openUrl(const std::string& url) override;
    bool setClipboardText(const std::string& text) override;
    void setKeepScreenOn(bool keepOn) override;
    void startTextInput() override;
    void stopTextInput() override;

    SDL_Window* window() const { return m_Window; }
    // Translates one SDL event (exposed so tests can feed events without a real device).
    void translate(const SDL_Event& event, PlatformEvents& out);

private:
    SdlPlatform() = default;
    int touchIdFor(std::int64_t fingerId, bool began);

    SDL_Window* m_Window = nullptr;
    SdlSettings m_Settings;
    std::uint64_t m_Seed = 0;
    std::uint64_t m_StartCounter = 0;
    double m_LastFrameEnd = 0;
    bool m_MouseDown = false;
    bool m_Focused = true;
    std::map<std::int64_t, int> m_Fingers;  // SDL finger id -> touch id
};

// True when a window system can be reached (a display, or a video driver chosen in SDL_VIDEODRIVER).
bool displayAvailable();

// The SDL platform when a display is available and headless is not forced, else the headless platform.
std::unique_ptr<Platform> choosePlatform(bool forceHeadless, const SdlSettings& sdlSettings = {});

// Language and culture names from a locale such as "ko_KR" -> {"Korean", "Korean (South Korea)"}.
struct LanguageNames {
    std::string m_Language;
    std::string m_Culture;
};
LanguageNames languageNames(const std::string& language, const std::string& country);
// Whether a URL may be handed to the system browser or mail program.
bool isOpenableUrl(const std::string& url);

}  // namespace engine::sdl
