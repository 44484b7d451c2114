#pragma once
// The command line of storygame.
#include <optional>
#include <string>
#include <vector>

struct UntilTarget {
    std::string m_Kind;  // an event kind: signed-in, lobby, row, choice, episode-cleared, ending, ...
    int m_Count = 1;
};

struct GameOptions {
    std::string m_Server;   // empty: the embedded server
    std::string m_Content;  // empty: the embedded server's /content/
    std::string m_DataDir;
    bool m_Headless = false;
    // --renderer gl|software: how a window draws (SDL's accelerated renderer, or its software renderer on the
    // window's surface, which needs no GL context of its own).
    bool m_SoftwareWindow = false;
    std::string m_Language;  // "", "Korean", "English"
    int m_UtcOffsetMinutes = 0;
    bool m_HasTimezone = false;
    std::uint64_t m_Seed = 1;
    bool m_HasSeed = false;
    int m_Frames = 0;  // 0: no limit
    std::string m_Events;
    std::string m_ScreenshotDir;
    bool m_Bot = false;
    std::string m_BotChoices = "first";
    std::optional<UntilTarget> m_Until;
    bool m_Strict = false;   // the first error log line ends the run, non-zero
    bool m_Tour = false;     // with --bot: the screen tour after the prologue
    std::string m_Coverage;  // with --bot: play rounds until nothing new is reached, report to this file
    bool m_Help = false;
    // --episode INDEX [--row N]: the warp into one episode, on a new account of its own data area.
    int m_WarpEpisode = 0;  // 0: no warp
    int m_WarpRow = 1;
};

// Parses argv; on a bad option returns nothing and writes the reason to `error`.
std::optional<GameOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
