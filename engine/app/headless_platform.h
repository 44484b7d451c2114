/*
 * Time here is a count of polls, so it moves only when pollEvents is called and a run repeats
 * exactly for the same script and seed. Calls that inject focus changes or a quit just store them,
 * and the next poll hands them out. Requests going the other way, such as opened URLs, clipboard
 * text and the screen-on flag, are kept for reading back.
 */
#pragma once
// A platform without a window: exactly 1/60 s per frame, scripted input, configurable device facts,
// recorded URL openings and focus changes injected by tests.
#include <string>
#include <vector>

#include "engine/app/platform.h"
#include "engine/input/scripted_input.h"

namespace engine {

struct HeadlessSettings {
    ScreenSize m_Screen{720, 1280};
    uint64_t m_Seed = 1;
    std::string m_Model = "Headless";
    std::string m_PlatformName = "Headless";
    std::string m_AppVersion = "1.0.0";
    std::string m_SystemLanguage = "English";
    std::string m_CultureName = "English (United States)";
    int m_UtcOffsetMinutes = 0;
    // When set, opening a URL takes the focus away for that many frames, as leaving for a browser does.
    int m_FramesAwayOnOpenUrl = 0;
};

class HeadlessPlatform : public Platform {
public:
    static constexpr double kFRAME_SECONDS = 1.0 / 60.0;

    explicit HeadlessPlatform(HeadlessSettings settings = {});

    void pollEvents(PlatformEvents& out) override;
    // Multiplied from the count rather than summed, so rounding does not build up: 0 before the
    // first poll, about 1 s after 60.
    double now() override { return static_cast<double>(m_Polls) * kFRAME_SECONDS; }
    // Because this has a value, App::step uses it as the delta instead of subtracting clock
    // readings.
    std::optional<float> fixedFrameDelta() const override { return static_cast<float>(kFRAME_SECONDS); }
    bool hasWindow() const override { return false; }
    ScreenSize screenSize() const override { return m_Settings.m_Screen; }
    DeviceInfo deviceInfo() const override;
    uint64_t randomSeed() const override { return m_Settings.m_Seed; }
    bool openUrl(const std::string& url) override;
    bool setClipboardText(const std::string& text) override {
        m_Clipboard = text;
        return true;
    }
    const std::string& clipboardText() const { return m_Clipboard; }
    void setKeepScreenOn(bool keepOn) override { m_KeepScreenOn = keepOn; }
    void startTextInput() override { m_TextInputActive = true; }
    void stopTextInput() override { m_TextInputActive = false; }

    // Open to changes at run time, but App reads the seed and its start-up screen size in its
    // constructor, so set those before making the app.
    HeadlessSettings& settings() { return m_Settings; }
    ScriptedInput& input() { return m_Input; }
    // Delivered with the next poll.
    void loseFocus() { m_FocusChanges.push_back(false); }
    // Queued behind earlier changes: loseFocus then regainFocus before one poll delivers false,
    // then true.
    void regainFocus() { m_FocusChanges.push_back(true); }
    // Stays set, so every later poll reports the quit too.
    void requestQuit() { m_QuitRequested = true; }

    const std::vector<std::string>& openedUrls() const { return m_OpenedUrls; }
    bool keepScreenOn() const { return m_KeepScreenOn; }
    bool textInputActive() const { return m_TextInputActive; }

private:
    HeadlessSettings m_Settings;
    ScriptedInput m_Input;
    std::vector<bool> m_FocusChanges;
    std::vector<std::string> m_OpenedUrls;
    std::string m_Clipboard;
    int m_FramesUntilReturn = 0;
    // True from openUrl until the next poll, which turns it into m_Away.
    bool m_LeavingForUrl = false;
    bool m_Away = false;
    long long m_Polls = 0;
    bool m_QuitRequested = false;
    bool m_KeepScreenOn = false;
    bool m_TextInputActive = false;
};

}  // namespace engine
