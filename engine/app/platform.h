#pragma once
// What the frame loop needs from the machine it runs on. engine/app has the headless platform; the
// windowed one lives in its own library so that nothing here depends on a window system.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

struct ScreenSize {
    int m_Width = 0;
    int m_Height = 0;
    bool portrait() const { return m_Height >= m_Width; }
};

struct DeviceInfo {
    std::string m_Model;
    std::string m_PlatformName;  // "Android", "IPhonePlayer", "LinuxPlayer", "Headless", ...
    std::string m_AppVersion;
    std::string m_SystemLanguage;  // English name: "Korean", "English", "ChineseSimplified", ..., "Unknown"
    std::string m_CultureName;     // English display name of the culture, e.g. "Malay (Malaysia)"
    int m_UtcOffsetMinutes = 0;    // the device time zone's current offset from UTC
};

// Everything that happened since the last poll.
struct PlatformEvents {
    std::vector<InputEvent> m_Input;
    std::vector<bool> m_FocusChanges;  // in order; repeats of the current state are ignored
    bool m_QuitRequested = false;
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual void pollEvents(PlatformEvents& out) = 0;
    // Seconds since start-up on a monotonic clock, read once per frame after polling.
    virtual double now() = 0;
    // A platform that steps time itself (headless) gives the exact frame delta here.
    virtual std::optional<float> fixedFrameDelta() const { return std::nullopt; }
    // Called at the end of every frame; a windowed platform paces to its frame rate here.
    virtual void endFrame() {}
    // Called before endFrame when there is nothing to draw (the screen has not changed for a while, or the
    // application has no focus): a windowed platform sleeps until its next event, at most `seconds`.
    virtual void waitForEvents(double seconds) {}

    virtual bool hasWindow() const = 0;
    virtual ScreenSize screenSize() const = 0;
    virtual DeviceInfo deviceInfo() const = 0;
    virtual uint64_t randomSeed() const = 0;
    // Opens a web page, store page or mailto: link outside the game. False when it could not.
    virtual bool openUrl(const std::string& url) = 0;

    // Puts text on the system clipboard. False when the platform has none.
    virtual bool setClipboardText(const std::string& text) { return false; }
    virtual void setKeepScreenOn(bool keepOn) {}
    virtual void startTextInput() {}
    virtual void stopTextInput() {}
};

}  // namespace engine
