/*
 * Turns the command line into a GameOptions, or into an error text and no options. ParseOptions
 * walks the arguments once, checking each value as it is read, and tests the rules between options
 * only after the loop, so the order in which options are given does not matter to those rules.
 * Numbers go through ParseInt, which leaves the range check to its caller. A repeated option
 * overwrites the earlier value.
 */
#include "app/options.h"

#include <charconv>
#include <cstdint>

namespace {

// Accepts only text that is a number from start to end: "12x" stops at the x and fails, as do
// empty text, a leading '+' and a value too large for long long.
bool ParseInt(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "+HH:MM" or "-HH:MM".
bool ParseTimezone(const std::string& text, int& minutes) {
    // The length is tested first, which makes the fixed positions 0 and 3 and both two-character
    // substrings valid to read.
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':')
        return false;
    long long h = 0, m = 0;
    if (!ParseInt(text.substr(1, 2), h) || !ParseInt(text.substr(4, 2), m) || h > 14 || m > 59)
        return false;
    // The sign applies to hours and minutes together: "+09:00" gives 540 and "-03:30" gives -210.
    minutes = static_cast<int>((h * 60 + m) * (text[0] == '-' ? -1 : 1));
    return true;
}

}  // namespace

// The adjacent literals join into one string, so every line of the help carries its own \n. The
// option names and accepted values here are written separately from the branches of ParseOptions;
// change both together.
std::string UsageText() {
    return "usage: storygame [options]\n"
           "  --server URL          game server (default: an embedded server on a free loopback port)\n"
           "  --content URL         content server base (default: the game server's /content/)\n"
           "  --data-dir DIR        data folder (default: the user data folder)\n"
           "  --headless            no window; frames step 1/60 s\n"
           "  --renderer gl|software  how a window draws: SDL's accelerated (GL) renderer (default) or its\n"
           "                        software renderer on the window's surface (no GL context)\n"
           "  --language Korean|English\n"
           "  --timezone +HH:MM     device time zone\n"
           "  --seed N              random seed\n"
           "  --frames N            stop after N frames\n"
           "  --events FILE         one JSON object per line for every event of the run\n"
           "  --screenshot-dir DIR  a PNG each time the top layer changes\n"
           "  --bot                 play like a patient player\n"
           "  --bot-choices first|cheapest|random|cover\n"
           "  --until EVENT[:N]     stop at the N-th event of that kind (signed-in, lobby, row, choice,\n"
           "                        episode-cleared, ending, tour-done); exit 0 when reached\n"
           "  --strict              end at the first error log line, non-zero, naming it (every error line\n"
           "                        is a log-error event in any run)\n"
           "  --tour                with --bot: after the prologue visit every screen the lobby reaches, "
           "take\n"
           "                        one action and a screenshot at each (tour-stop events; tour-done when\n"
           "                        every stop succeeded)\n"
           "  --episode INDEX       warp: open that episode of the served content on a new account of its\n"
           "                        own data area (DATA/warp; the player's record is not touched), and end\n"
           "                        when the episode does\n"
           "  --row N               with --episode: start at row N (default 1)\n"
           "  --coverage FILE       with --bot: play rounds on one account until nothing new is reached\n"
           "                        and write what was shown and what never was to FILE (non-zero exit\n"
           "                        when something was never reached)\n";
}

// Returns on the first problem, with error set, and drops whatever was parsed so far. --help only
// sets a flag and parsing goes on, so a bad option beside it is still reported as an error.
std::optional<GameOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    GameOptions o;
    bool hasRow = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current option and advances i past it, so the loop does not
        // read the value as an option. Whatever comes next is taken, even text that starts with
        // dashes: "--events --bot" names a file "--bot" and leaves the bot off. As the last
        // argument, an option with no value fails here.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.m_Help = true;
        } else if (a == "--server") {
            if (!value(o.m_Server))
                return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.m_Content))
                return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.m_DataDir))
                return std::nullopt;
        } else if (a == "--headless") {
            o.m_Headless = true;
        } else if (a == "--language") {
            if (!value(o.m_Language))
                return std::nullopt;
            // The match is exact and case-sensitive. The field stays empty when the option is not
            // given, which is how "not chosen" differs from either language.
            if (o.m_Language != "Korean" && o.m_Language != "English") {
                error = "--language must be Korean or English";
                return std::nullopt;
            }
        } else if (a == "--timezone") {
            if (!value(v))
                return std::nullopt;
            if (!ParseTimezone(v, o.m_UtcOffsetMinutes)) {
                error = "--timezone must look like +09:00";
                return std::nullopt;
            }
            // Tells an explicit +00:00 from no option at all, since both leave the offset at 0.
            o.m_HasTimezone = true;
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v))
                return std::nullopt;
            // The value is read as a signed long long, so the largest seed is 9223372036854775807,
            // not the full unsigned range of m_Seed.
            if (!ParseInt(v, n) || n < 0) {
                error = "--seed must be a whole number";
                return std::nullopt;
            }
            o.m_Seed = static_cast<std::uint64_t>(n);
            // The default seed is 1, so this flag is what tells "--seed 1" from no seed given.
            o.m_HasSeed = true;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v))
                return std::nullopt;
            // Zero is refused because m_Frames uses 0 for no limit. The upper bound keeps the cast
            // to int below from losing anything.
            if (!ParseInt(v, n) || n <= 0 || n > 100000000) {
                error = "--frames must be a positive number";
                return std::nullopt;
            }
            o.m_Frames = static_cast<int>(n);
        } else if (a == "--events") {
            if (!value(o.m_Events))
                return std::nullopt;
        } else if (a == "--screenshot-dir") {
            if (!value(o.m_ScreenshotDir))
                return std::nullopt;
        } else if (a == "--bot") {
            o.m_Bot = true;
        } else if (a == "--strict") {
            o.m_Strict = true;
        } else if (a == "--tour") {
            o.m_Tour = true;
        } else if (a == "--coverage") {
            if (!value(o.m_Coverage))
                return std::nullopt;
        } else if (a == "--bot-choices") {
            if (!value(o.m_BotChoices))
                return std::nullopt;
            if (o.m_BotChoices != "first" && o.m_BotChoices != "cheapest" && o.m_BotChoices != "random" &&
                o.m_BotChoices != "cover") {
                error = "--bot-choices must be first, cheapest, random or cover";
                return std::nullopt;
            }
        } else if (a == "--until") {
            if (!value(v))
                return std::nullopt;
            UntilTarget target;
            // "lobby:3" splits into kind "lobby" and count 3. Without a colon find gives npos,
            // substr then takes the whole text, and the count keeps its default of 1.
            auto colon = v.find(':');
            target.m_Kind = v.substr(0, colon);
            if (colon != std::string::npos) {
                long long n = 0;
                // "lobby:" ends up here with empty text, which ParseInt refuses, so a colon must
                // be followed by a number.
                if (!ParseInt(v.substr(colon + 1), n) || n <= 0) {
                    error = "--until EVENT:N needs a positive N";
                    return std::nullopt;
                }
                target.m_Count = static_cast<int>(n);
            }
            // Catches both an empty value and one like ":3". The kind is not compared with a list
            // of known events, so a misspelt one is accepted.
            if (target.m_Kind.empty()) {
                error = "--until needs an event kind";
                return std::nullopt;
            }
            o.m_Until = target;
        } else if (a == "--renderer") {
            if (!value(v))
                return std::nullopt;
            if (v != "gl" && v != "software") {
                error = "--renderer is gl or software";
                return std::nullopt;
            }
            o.m_SoftwareWindow = v == "software";
        } else if (a == "--episode" || a == "--row") {
            long long n = 0;
            if (!value(v))
                return std::nullopt;
            // One check serves both options. Zero is refused because m_WarpEpisode uses it for no
            // warp, and the upper bound fits an int.
            if (!ParseInt(v, n) || n <= 0 || n > 1000000000) {
                error = a + " must be a positive whole number";
                return std::nullopt;
            }
            (a == "--episode" ? o.m_WarpEpisode : o.m_WarpRow) = static_cast<int>(n);
            // m_WarpRow is 1 by default, so its value alone cannot show that "--row 1" was given.
            hasRow = hasRow || a == "--row";
        } else {
            // Bare words land here too, as there are no positional arguments.
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // These checks wait for the end of the loop so that "--row 5 --episode 2" is as good as the
    // reverse. The first broken rule is the one reported: --tour with --episode and no --bot gets
    // the episode message.
    if (hasRow && o.m_WarpEpisode == 0) {
        error = "--row needs --episode";
        return std::nullopt;
    }
    if (o.m_WarpEpisode != 0 && o.m_Tour) {
        error = "--episode opens one episode; it cannot run the tour";
        return std::nullopt;
    }
    if (o.m_Tour && !o.m_Bot) {
        error = "--tour needs --bot (the bot plays the prologue first)";
        return std::nullopt;
    }
    // A non-empty file name is what turns coverage on, so an empty value counts as not given.
    if (!o.m_Coverage.empty() && !o.m_Bot) {
        error = "--coverage needs --bot (the bot plays the rounds)";
        return std::nullopt;
    }
    if (!o.m_Coverage.empty() && o.m_Tour) {
        error = "--coverage and --tour are runs of their own";
        return std::nullopt;
    }
    return o;
}
