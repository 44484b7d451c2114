/*
 * Opens one SDL window and maps SDL's events, clock, locale and system services to the engine's
 * platform interface. Creation yields either a complete platform or null, and on null
 * choosePlatform falls back to the headless one. pollEvents drains SDL's queue through translate,
 * which carries mouse, finger and focus state from one event to the next. endFrame waits out the
 * rest of a frame, measured from the end of its own previous call.
 */
#include "engine/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <random>

#include "engine/app/headless_platform.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/outside_work.h"

namespace engine::sdl {

namespace {

constexpr double kTARGET_FRAME_SECONDS = 1.0 / 60.0;
// About 4.2 ms, the shortest frame endFrame() allows while outside work is pending.
constexpr double kMIN_FRAME_SECONDS = kTARGET_FRAME_SECONDS / 4;

// A variable that is set but empty counts as unset.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

int utcOffsetMinutes() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC, so 19800 gives 330 minutes and zones to the west give
    // negative values.
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace

bool displayAvailable() {
    // An explicitly chosen driver may need no display at all, so the display variables are not
    // consulted.
    if (envSet("SDL_VIDEODRIVER")) {
        return true;
    }
#if defined(__linux__) && !defined(__ANDROID__)
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

std::unique_ptr<Platform> choosePlatform(bool forceHeadless, const SdlSettings& sdlSettings) {
    if (!forceHeadless && displayAvailable()) {
        if (auto windowed = SdlPlatform::create(sdlSettings)) {
            return windowed;
        }
        logWarning("platform: no window could be opened, running headless");
    }
    return std::make_unique<HeadlessPlatform>();
}

LanguageNames languageNames(const std::string& language, const std::string& country) {
    struct Entry {
        const char* code;
        const char* name;
    };
    static constexpr Entry kLANGUAGES[] = {
        {"ko", "Korean"},  {"en", "English"}, {"ja", "Japanese"},   {"fr", "French"},
        {"de", "German"},  {"es", "Spanish"}, {"it", "Italian"},    {"pt", "Portuguese"},
        {"ru", "Russian"}, {"th", "Thai"},    {"vi", "Vietnamese"}, {"id", "Indonesian"},
        {"ms", "Malay"},   {"ar", "Arabic"},  {"tr", "Turkish"},    {"nl", "Dutch"},
        {"pl", "Polish"},  {"sv", "Swedish"}, {"zh", "Chinese"},
    };
    static constexpr Entry kCOUNTRIES[] = {
        {"KR", "South Korea"}, {"US", "United States"}, {"GB", "United Kingdom"}, {"JP", "Japan"},
        {"CN", "China"},       {"TW", "Taiwan"},        {"HK", "Hong Kong SAR"},  {"MY", "Malaysia"},
        {"FR", "France"},      {"DE", "Germany"},       {"ES", "Spain"},          {"CA", "Canada"},
        {"AU", "Australia"},   {"IN", "India"},         {"ID", "Indonesia"},      {"TH", "Thailand"},
        {"VN", "Vietnam"},     {"BR", "Brazil"},        {"RU", "Russia"},         {"SG", "Singapore"},
    };
    // Keeps the first two letters in lower case, so "EN" and "en_US" both become "en". An empty
    // language matches no entry and stays "Unknown".
    std::string lang = language.substr(0, 2);
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    LanguageNames names{"Unknown", ""};
    for (const auto& e : kLANGUAGES) {
        if (lang == e.code) {
            names.m_Language = e.name;
        }
    }
    std::string base = names.m_Language;
    if (lang == "zh") {
        // The script is derived from the country: TW, HK and MO give traditional, any other or an
        // empty country gives simplified. The culture then names the script instead of the
        // country, so "zh" with "TW" gives "ChineseTraditional" and "Chinese (Traditional)".
        bool traditional = country == "TW" || country == "HK" || country == "MO";
        names.m_Language = traditional ? "ChineseTraditional" : "ChineseSimplified";
        base = traditional ? "Chinese (Traditional)" : "Chinese (Simplified)";
    }
    names.m_Culture = base;
    if (!country.empty() && lang != "zh") {
        // A country missing from the table keeps its code: "en" with "NZ" gives "English (NZ)".
        std::string countryName = country;
        for (const auto& e : kCOUNTRIES) {
            if (country == e.code) {
                countryName = e.name;
            }
        }
        names.m_Culture = base + " (" + countryName + ")";
    }
    return names;
}

bool isOpenableUrl(const std::string& url) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    bool scheme =
        lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
    // Rejects line breaks, tabs and other ASCII control characters. Reading the bytes as unsigned
    // keeps UTF-8 bytes from 0x80 up from looking negative and so falling below 0x20.
    bool controlFree =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    return scheme && controlFree;
}

std::unique_ptr<SdlPlatform> SdlPlatform::create(const SdlSettings& settings) {
    // SDL counts subsystem starts, so this one needs exactly one matching quit: below when the
    // window fails, otherwise in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logWarning(std::string("sdl platform: no display: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    platform->m_Settings = settings;
    int w = settings.m_Width, h = settings.m_Height;
    // One missing dimension replaces both, which keeps the 9:16 shape.
    if (w <= 0 || h <= 0) {
        // These values serve if the query does not fill in the rectangle.
        SDL_Rect usable{0, 0, 720, 1280};
        SDL_GetDisplayUsableBounds(0, &usable);
        // A usable height of 1080 gives 972 by 546 wide; 1440 would give 1296, which is clamped to
        // 1280 and so 720 wide.
        h = std::clamp(static_cast<int>(usable.h * 0.9), 320, 1280);
        w = h * 9 / 16;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (settings.m_Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    platform->m_Window = SDL_CreateWindow(settings.m_Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!platform->m_Window) {
        logWarning(std::string("sdl platform: cannot open a window: ") + SDL_GetError());
        // With m_Window still null the destructor does nothing, so the subsystems are released
        // here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Text events flow only while a text field asks for them.
    SDL_StopTextInput();
    // With this hint the Android back button arrives as the key SDLK_AC_BACK, which translate()
    // reports as a back event, instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // One draw gives 32 bits, so two draws fill the upper and lower halves of the seed.
    platform->m_Seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    platform->m_StartCounter = SDL_GetPerformanceCounter();
    return platform;
}

SdlPlatform::~SdlPlatform() {
    // A window exists only after create() has succeeded, so it also tells whether there is a
    // subsystem start to undo.
    if (m_Window) {
        SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

// Seconds since create(). Subtracting the integer counters first keeps the precision that a large
// raw counter could lose as a double.
double SdlPlatform::now() {
    return static_cast<double>(SDL_GetPerformanceCounter() - m_StartCounter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::endFrame() {
    // Vsync usually paces already; this keeps a window without it from spinning.
    double elapsed = now() - m_LastFrameEnd;
    // With less than a millisecond left there is no wait, as SDL_Delay counts in whole
    // milliseconds.
    if (elapsed < kTARGET_FRAME_SECONDS - 0.001) {
        // While an answer from another thread is awaited (a web request), its arrival ends the wait: its
        // callback then runs at once instead of up to a frame later. A quarter frame at least, so a stream of
        // progress reports cannot spin the loop.
        if (OutsideWork::pending() > 0) {
            // Adding 0.5 rounds to the nearest millisecond: after 1 ms of work, 3.17 ms remain and
            // the delay is 3 ms.
            if (elapsed < kMIN_FRAME_SECONDS)
                SDL_Delay(static_cast<Uint32>((kMIN_FRAME_SECONDS - elapsed) * 1000.0 + 0.5));
            // Measured afresh because the delay above has used up part of the frame.
            const double rest = kTARGET_FRAME_SECONDS - (now() - m_LastFrameEnd);
            // A post that arrived during the delay must run now, so the wait is skipped when one
            // is already queued.
            if (rest > 0 && MainThread::pending() == 0)
                MainThread::waitForPost(rest);
        } else {
            // Rounds down, since a delay may run long: after 4 ms of work 12.67 ms remain and 12
            // are slept.
            SDL_Delay(static_cast<Uint32>((kTARGET_FRAME_SECONDS - elapsed) * 1000.0));
        }
    }
    // Taken after the wait, so the next call's elapsed time covers the whole stretch since this
    // one returned.
    m_LastFrameEnd = now();
}

// The time is cut to whole milliseconds, so less than 0.001 s does not wait.
void SdlPlatform::waitForEvents(double seconds) {
    // Leaves the event queued for the next poll.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
}

ScreenSize SdlPlatform::screenSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    return {w, h};
}

DeviceInfo SdlPlatform::deviceInfo() const {
    DeviceInfo info;
    info.m_Model = "Desktop";
    const char* platformName = SDL_GetPlatform();
    info.m_PlatformName = std::string(platformName) == "Android" ? "Android" : "LinuxPlayer";
    info.m_AppVersion = m_Settings.m_AppVersion;
    LanguageNames names{"Unknown", ""};
    // SDL lists the locales by preference and ends the list with an entry whose language is null,
    // so an empty list leaves "Unknown". The country may be null as well. The list is the caller's
    // to free, in one call.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            names = languageNames(locales[0].language, locales[0].country ? locales[0].country : "");
        }
        SDL_free(locales);
    }
    info.m_SystemLanguage = names.m_Language;
    info.m_CultureName = names.m_Culture;
    info.m_UtcOffsetMinutes = utcOffsetMinutes();
    return info;
}

bool SdlPlatform::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        logWarning("sdl platform: refusing to open a link that is not http, https or mailto");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        logWarning(std::string("sdl platform: cannot open link: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlPlatform::setClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        logWarning(std::string("sdl platform: cannot set the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SdlPlatform::setKeepScreenOn(bool keepOn) {
    if (keepOn) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlPlatform::startTextInput() {
    SDL_StartTextInput();
}
void SdlPlatform::stopTextInput() {
    SDL_StopTextInput();
}

// Gives a finger the same touch id from down to up. A move or lift whose down was never seen
// yields -1, and translate() drops it, so no touch is reported without a beginning.
int SdlPlatform::touchIdFor(std::int64_t fingerId, bool began) {
    auto it = m_Fingers.find(fingerId);
    if (it != m_Fingers.end()) {
        return it->second;
    }
    if (!began) {
        return -1;
    }
    // Touch 0 is the mouse; fingers take the smallest free id from 1.
    int id = 1;
    // With ids 1 and 3 in use, a new finger gets 2.
    while (std::any_of(m_Fingers.begin(), m_Fingers.end(), [&](const auto& f) { return f.second == id; })) {
        ++id;
    }
    m_Fingers[fingerId] = id;
    return id;
}

void SdlPlatform::translate(const SDL_Event& e, PlatformEvents& out) {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    // SDL counts y downwards from the top, so in a window 1280 high a y of 100 becomes 1180.
    auto fromWindow = [&](int x, int y) { return Vec2{static_cast<float>(x), static_cast<float>(h - y)}; };
    // Reports changes only: minimising can bring both a focus loss and a minimise event, yet gives
    // one entry. m_Focused starts true, so a first focus gain adds nothing.
    auto setFocus = [&](bool focused) {
        if (focused != m_Focused) {
            m_Focused = focused;
            out.m_FocusChanges.push_back(focused);
        }
    };
    switch (e.type) {
        case SDL_QUIT:
            out.m_QuitRequested = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID; they are
            // skipped because the finger events already report those touches.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !m_MouseDown) {
                m_MouseDown = true;
                out.m_Input.push_back(
                    InputEvent::touch(InputEventKind::TouchBegan, 0, fromWindow(e.button.x, e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Movement counts only while the button is held; hovering produces no touch.
            if (e.motion.which != SDL_TOUCH_MOUSEID && m_MouseDown) {
                out.m_Input.push_back(
                    InputEvent::touch(InputEventKind::TouchMoved, 0, fromWindow(e.motion.x, e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release is reported only for a press still open, so one that follows a cancel on
            // focus loss is ignored.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && m_MouseDown) {
                m_MouseDown = false;
                out.m_Input.push_back(
                    InputEvent::touch(InputEventKind::TouchEnded, 0, fromWindow(e.button.x, e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                break;  // the mouse, already reported as touch 0
            }
            // Only a finger-down may claim a new id.
            int id = touchIdFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) {
                break;
            }
            // Finger positions run from 0 to 1 across the window: x 0.5 and y 0.25 at 720 by 1280
            // become 360 and 960.
            Vec2 at{e.tfinger.x * w, (1.0f - e.tfinger.y) * h};
            auto kind = e.type == SDL_FINGERDOWN     ? InputEventKind::TouchBegan
                        : e.type == SDL_FINGERMOTION ? InputEventKind::TouchMoved
                                                     : InputEventKind::TouchEnded;
            out.m_Input.push_back(InputEvent::touch(kind, id, at));
            if (e.type == SDL_FINGERUP) {
                // Erased only after the end event has been given its id, which the next finger may
                // then reuse.
                m_Fingers.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
            // Key repeats are ignored, so holding the key goes back once.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                out.m_Input.push_back(InputEvent::back());
            }
            break;
        case SDL_TEXTINPUT:
            out.m_Input.push_back(InputEvent::text(e.text.text));
            break;
        case SDL_TEXTEDITING:
            out.m_Input.push_back(InputEvent::composition(e.edit.text, e.edit.start));
            break;
        case SDL_TEXTEDITING_EXT:
            out.m_Input.push_back(
                InputEvent::composition(e.editExt.text ? e.editExt.text : "", e.editExt.start));
            // SDL leaves the text of this extended event to the receiver, so it is freed after its
            // last use here. Such an event may therefore pass through translate() only once.
            SDL_free(e.editExt.text);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                setFocus(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                setFocus(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                       e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // A minimised window, like one without focus, draws nothing and its clock stops.
                setFocus(false);
                // The button may be released while another window has the focus, so the open press
                // is cancelled now rather than left held down.
                if (m_MouseDown) {
                    m_MouseDown = false;
                    out.m_Input.push_back(InputEvent::touch(InputEventKind::TouchCancelled, 0, {}));
                }
            }
            break;
        // The app's own background and foreground events share setFocus with the window events, so
        // when both arrive the change is still reported once.
        case SDL_APP_DIDENTERBACKGROUND:
            setFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setFocus(true);
            break;
        default:
            break;
    }
}

// Appends to `out` in arrival order without clearing it, until SDL's queue is empty.
void SdlPlatform::pollEvents(PlatformEvents& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        translate(e, out);
    }
}

}  // namespace engine::sdl
