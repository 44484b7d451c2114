// Runs the storygame program headless with its bot against the embedded server and the built demo content,
// and reads what it wrote: the events file and the screenshots. Every run is strict: an error log line ends
// it non-zero.
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/run_folder.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/texture.h"
#include "engine/json/json.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = fs::path(STORY_TEST_BINARY_DIR) / "bin";
const fs::path kContent = fs::path(STORY_TEST_SOURCE_DIR) / "build" / "content";

struct GameRun {
    int m_Exit = -1;
    std::string m_Output;
    std::vector<engine::json::Value> m_Events;
    double m_CpuSeconds = 0;

    std::vector<const engine::json::Value*> Of(const std::string& kind) const {
        std::vector<const engine::json::Value*> out;
        for (const auto& e : m_Events) {
            if (e.value("event", "") == kind)
                out.push_back(&e);
        }
        return out;
    }
    bool Has(const std::string& kind, const std::string& key = "", const std::string& value = "") const {
        for (const auto* e : Of(kind)) {
            if (key.empty() ||
                (e->contains(key) && (*e)[key].is_string() && (*e)[key].get<std::string>() == value))
                return true;
        }
        return false;
    }
};

class StorygameFlow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // CTest builds the demo content into build/content before these tests (the demo_content fixture);
        // a run of this program on its own builds it here.
        if (fs::exists(kContent / "package"))
            return;
        std::string command = (kBin / "storypack").string() + " build " +
                              (fs::path(STORY_TEST_SOURCE_DIR) / "content").string() + " --out " +
                              kContent.string() + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void SetUp() override {
        m_Folder = std::make_unique<RunFolder>("storygame-flow");
        m_Dir = m_Folder->Path();
    }
    void TearDown() override { m_Folder->Finish(HasFailure()); }

    // `strict`: an error line ends the run; a test of a failing environment checks its error lines itself.
    GameRun Start(const std::string& name, const std::string& args, const std::string& env = "",
                  bool strict = true) {
        GameRun run;
        fs::path events = m_Dir / (name + ".jsonl");
        fs::path output = m_Dir / (name + ".out");
        std::string command = env + " " + (kBin / "storygame").string() + " --headless" +
                              (strict ? " --strict" : "") + " --data-dir " + (m_Dir / "data").string() +
                              " --events " + events.string() + " " + args + " > " + output.string() + " 2>&1";
        struct rusage before {};
        getrusage(RUSAGE_CHILDREN, &before);
        int status = std::system(command.c_str());
        struct rusage after {};
        getrusage(RUSAGE_CHILDREN, &after);
        auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
        run.m_CpuSeconds = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                           seconds(before.ru_stime);
        run.m_Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream out(output);
        run.m_Output.assign(std::istreambuf_iterator<char>(out), {});
        std::ifstream in(events);
        std::string line;
        while (std::getline(in, line)) {
            auto value = engine::json::parse(line, "event");
            EXPECT_TRUE(value && value->is_object()) << line;
            if (value)
                run.m_Events.push_back(std::move(*value));
        }
        return run;
    }

    std::unique_ptr<RunFolder> m_Folder;

    fs::path m_Dir;
};

// The PNGs of a run, by the screen they show.
std::vector<fs::path> Shots(const fs::path& dir, const std::string& screen) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir))
        return out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string file = entry.path().filename().string();
        if (screen.empty() ? entry.path().extension() == ".png"
                           : file.find("-" + screen + ".png") != std::string::npos)
            out.push_back(entry.path());
    }
    return out;
}

class FirstStart : public StorygameFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(FirstStart, DownloadsSignsInAsGuestAndLeavesScreenshots) {
    std::string language = GetParam();
    fs::path shots = m_Dir / "shots";
    GameRun run = Start(
        "first", "--bot --until signed-in --language " + language + " --screenshot-dir " + shots.string());
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output;

    for (const char* layer : {"UITitleLogo", "UITitle", "UIBundle"})
        EXPECT_TRUE(run.Has("layer-pushed", "class", layer)) << layer;
    EXPECT_TRUE(run.Has("layer-popped", "class", "UIBundle"));
    ASSERT_EQ(run.Of("bundle-question").size(), 1u);
    EXPECT_GT((*run.Of("bundle-question")[0])["megabytes"].get<int>(), 0);
    auto progress = run.Of("bundle-progress");
    ASSERT_FALSE(progress.empty());
    std::regex label(language == "Korean" ? R"(다운로드 중 \d+% \(\d+\.\d\dMB/\d+\.\d\dMB\))"
                                          : R"(Downloading \d+% \(\d+\.\d\dMB/\d+\.\d\dMB\))");
    for (const auto* p : progress)
        EXPECT_TRUE(std::regex_match((*p)["label"].get<std::string>(), label)) << (*p)["label"];
    EXPECT_EQ((*progress.back())["fill"].get<double>(), 1.0);
    EXPECT_TRUE(run.Has("bundle-complete"));
    // Play Games is not available here: the first try cancels and the buttons show; the bot takes the guest.
    EXPECT_TRUE(run.Has("sign-in-buttons"));
    EXPECT_TRUE(run.Has("layer-pushed", "class", "UICharacterPopup"));
    bool fetched = false;
    for (const auto* answer : run.Of("request-answered")) {
        if ((*answer)["function"] == "user" && (*answer)["api_type"] == 1) {
            EXPECT_EQ((*answer)["error"], 0);
            EXPECT_EQ((*answer)["faulted"], false);
            fetched = true;
        }
    }
    EXPECT_TRUE(fetched);
    ASSERT_EQ(run.Of("signed-in").size(), 1u);
    EXPECT_EQ((*run.Of("signed-in")[0])["login_type"], "Guest");

    for (const char* screen : {"UITitleLogo", "UITitle", "UIBundle", "UIPopUp"}) {
        auto files = Shots(shots, screen);
        ASSERT_FALSE(files.empty()) << screen;
        auto picture = engine::gfx::Texture::load(files.front().string());
        ASSERT_TRUE(picture) << files.front();
        EXPECT_EQ(picture->width(), 720);
        EXPECT_EQ(picture->height(), 1280);
    }
    EXPECT_EQ(run.Of("screenshot").size(), Shots(shots, "").size());

    // The next start finds every bundle cached and signs in from the kept sign-in alone.
    GameRun again = Start("second", "--bot --until signed-in --language " + language);
    ASSERT_EQ(again.m_Exit, 0) << again.m_Output;
    EXPECT_TRUE(again.Of("bundle-question").empty());
    EXPECT_TRUE(again.Has("bundle-complete"));
    EXPECT_FALSE(again.Has("sign-in-buttons"));
    EXPECT_FALSE(again.Has("layer-pushed", "class", "UICharacterPopup"));
    ASSERT_EQ(again.Of("signed-in").size(), 1u);
    EXPECT_EQ((*again.Of("signed-in")[0])["uuid"], (*run.Of("signed-in")[0])["uuid"]);
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstStart, ::testing::Values("Korean", "English"));

TEST_F(StorygameFlow, AnOutdatedClientStopsAtTheUpdatePopupAndChecksAgainOnReturn) {
    std::ifstream in(fs::path(STORY_TEST_SOURCE_DIR) / "content" / "server" / "config.json");
    std::string config((std::istreambuf_iterator<char>(in)), {});
    config = std::regex_replace(config, std::regex(R"("ESSENTIAL_VERSION": 8)"), "\"ESSENTIAL_VERSION\": 9");
    std::ofstream(m_Dir / "config.json") << config;
    GameRun run = Start("outdated", "--bot --until signed-in --frames 900",
                        "STORYGAME_SERVER_CONFIG=" + (m_Dir / "config.json").string());
    EXPECT_NE(run.m_Exit, 0);
    EXPECT_NE(run.m_Output.find("did not reach signed-in"), std::string::npos) << run.m_Output;
    EXPECT_TRUE(run.Of("bundle-question").empty());
    EXPECT_TRUE(run.Has("top-layer", "class", "UIPopUp"));
    int statusRequests = 0;
    for (const auto* sent : run.Of("request-sent"))
        statusRequests += (*sent)["function"] == "onGetServerData";
    EXPECT_GE(statusRequests, 2) << "the status is fetched again after the store page";
    EXPECT_FALSE(run.Has("request-sent", "function", "user"));
}

TEST_F(StorygameFlow, AnUnreachableServerIsRetriedCalmlyAndTheScreenStays) {
    GameRun run =
        Start("unreachable", "--bot --until signed-in --frames 600 --server http://127.0.0.1:9", "", false);
    EXPECT_EQ(run.m_Exit, 4) << run.m_Output;
    // The only error lines are the failed connections themselves.
    for (const auto* error : run.Of("log-error"))
        EXPECT_NE((*error)["text"].get<std::string>().find("Couldn't connect to server"), std::string::npos)
            << (*error)["text"];
    EXPECT_NE(run.m_Output.find("last screen UIBundle"), std::string::npos) << run.m_Output;
    int tries = static_cast<int>(run.Of("request-sent").size());
    EXPECT_GE(tries, 3);
    EXPECT_LE(tries, 600 / 60 + 2) << "retries wait a second of game time each";
    EXPECT_FALSE(run.Has("bundle-question"));
}

// The screen tour after the prologue: every stop is booked, none fails, each stop that was taken left its
// screenshot, and the stops of the lobby, the episode list and the story are there.
TEST_F(StorygameFlow, TheTourVisitsTheScreensTheLobbyReachesAndBooksEveryStop) {
    fs::path shots = m_Dir / "shots";
    GameRun run =
        Start("tour", "--bot --tour --until tour-done --language English --screenshot-dir " + shots.string());
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output;
    auto stops = run.Of("tour-stop");
    ASSERT_FALSE(stops.empty());
    std::set<std::string> screens;
    std::map<std::string, std::string> results;
    for (const auto* stop : stops) {
        const std::string screen = (*stop)["screen"].get<std::string>();
        const std::string result = (*stop)["result"].get<std::string>();
        screens.insert(screen);
        results[screen] = result;
        EXPECT_NE(result, "failed") << screen << ": " << (*stop)["detail"];
        if (result == "ok") {
            EXPECT_FALSE(Shots(shots, "").empty());
        }
    }
    for (const char* screen : {"UILobby", "UIEpisode", "UIEpisode/ChapterSelector", "UIEpisodeChangePopup",
                               "Story (next episode)", "Story", "UIStoryOption/Auto", "UILog",
                               "UIPopUp (leave question, yes)", "UIDiary", "UIEnding", "UISetting"})
        EXPECT_TRUE(screens.count(screen)) << screen;
    // The notices and the mailbox are built: their stops are taken. Collect all finds nothing once the demo's
    // ten-minute gift has expired, so it may be passed by.
    const std::pair<const char*, std::set<std::string>> mailStops[] = {
        {"UINotice", {"ok"}},
        {"UIMail", {"ok"}},
        {"UIMailPopup", {"ok"}},
        {"UIItemPopup", {"ok"}},
        {"UIMailPopup (choice box)", {"ok"}},
        {"UIMailSelectPopup", {"ok"}},
        {"UIMailSelectPopup (picked)", {"ok"}},
        {"UIItemPopup (choice box)", {"ok"}},
        {"UIMailPopup (collect all)", {"ok", "not offered"}},
        {"UIItemPopup (collect all)", {"ok", "not offered"}},
        {"UIMail (delete all)", {"ok"}},
    };
    for (const auto& [screen, allowed] : mailStops)
        EXPECT_TRUE(allowed.count(results[screen])) << screen << " was " << results[screen];
    ASSERT_EQ(run.Of("tour-done").size(), 1u);
    EXPECT_EQ((*run.Of("tour-done")[0])["failed"], 0);
    // Every stop taken left its screenshot ("tour-NNN-..."; a stop that looks twice leaves more), and no
    // other stop did.
    std::set<int> shotStops;
    for (const auto& shot : Shots(shots, "")) {
        const std::string name = shot.filename().string();
        if (name.rfind("tour-", 0) == 0)
            shotStops.insert(std::stoi(name.substr(5, 3)));
    }
    std::set<int> taken;
    for (std::size_t i = 0; i < stops.size(); ++i)
        if ((*stops[i])["result"] == "ok")
            taken.insert(static_cast<int>(i) + 1);
    EXPECT_EQ(shotStops, taken) << "a screenshot for every stop taken";
}

TEST_F(StorygameFlow, AWindowWithoutADisplaySaysHowToRunHeadless) {
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= " + (kBin / "storygame").string() +
        " --data-dir " + (m_Dir / "data").string() + " > " + (m_Dir / "window.out").string() + " 2>&1";
    int status = std::system(command.c_str());
    EXPECT_NE(WEXITSTATUS(status), 0);
    std::ifstream out(m_Dir / "window.out");
    std::string text((std::istreambuf_iterator<char>(out)), {});
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
}

// A stop signal ends a headless run as a quit does: the frame loop ends, the events file is closed with whole
// lines (Start parses each) and the run exits 0. A warp with no bot and no goal runs until the signal comes.
TEST_F(StorygameFlow, AStopSignalEndsAHeadlessRunCleanly) {
    for (const char* signal : {"TERM", "INT"}) {
        GameRun run = Start(std::string("stopped-") + signal, "--episode 101",
                            std::string("timeout --preserve-status -s ") + signal + " 8");
        EXPECT_EQ(run.m_Exit, 0) << signal << ": " << run.m_Output;
        EXPECT_NE(run.m_Output.find("stopped by signal"), std::string::npos)
            << signal << ": " << run.m_Output;
    }
}

TEST_F(StorygameFlow, BadOptionsAreRefusedWithTheUsage) {
    for (const char* args : {"--language French", "--timezone 9", "--until", "--frames -3", "--nonsense"}) {
        std::string command = (kBin / "storygame").string() + " " + args + " > /dev/null 2>&1";
        int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}

// The warp opens one episode at a row on an account of its own: the player's data area gets no record, and
// an episode or row that does not exist ends the run at once with the reason and exit code 2.
TEST_F(StorygameFlow, TheWarpOpensAnEpisodeAtARowOnItsOwnAccountAndRefusesWhatDoesNotExist) {
    GameRun atRow = Start("warp-row", "--episode 101 --row 5 --until row");
    ASSERT_EQ(atRow.m_Exit, 0) << atRow.m_Output;
    EXPECT_NE(atRow.m_Output.find("does not start episode 101 for a new account"), std::string::npos)
        << "a new account may not start episode 101 on the server: the warp says so and opens it anyway";
    auto rows = atRow.Of("row");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ((*rows.front())["episode"], 101);
    EXPECT_EQ((*rows.front())["index"], 5) << "the first line shown is the warp's row";
    for (const auto* pushed : atRow.Of("layer-pushed")) {
        const std::string layer = (*pushed)["class"];
        for (const char* skipped : {"UITitleLogo", "UITitle", "UIBundle", "UICharacterPopup"})
            EXPECT_NE(layer, skipped) << "the warp opens its episode directly, with no boot screen";
    }
    EXPECT_TRUE(atRow.Has("signed-in")) << "the warp signs its own guest in";
    EXPECT_TRUE(fs::exists(m_Dir / "data" / "warp" / "server.sqlite"));
    EXPECT_FALSE(fs::exists(m_Dir / "data" / "server.sqlite")) << "nothing in the player's own data area";
    EXPECT_FALSE(fs::exists(m_Dir / "data" / "preferences.json"));

    // The bot reads an episode a new account may start from its first row to its end; its clear goes to the
    // warp's own account, and the run ends with it.
    GameRun whole = Start("warp-whole", "--episode 100 --bot");
    ASSERT_EQ(whole.m_Exit, 0) << whole.m_Output;
    ASSERT_FALSE(whole.Of("row").empty());
    EXPECT_EQ((*whole.Of("row").front())["index"], 1);
    EXPECT_TRUE(whole.Has("episode-cleared"));
    EXPECT_NE(whole.m_Output.find("the warped episode ended"), std::string::npos) << whole.m_Output;
    EXPECT_EQ(whole.m_Output.find("Not exist sound"), std::string::npos)
        << "every effect the episode's screens play is in the demo content: " << whole.m_Output;

    struct Refused {
        std::string m_Args;
        std::string m_Says;
    };
    for (const Refused& c :
         std::vector<Refused>{{"--episode 99999", "there is no episode 99999"},
                              {"--episode 101 --row 99999", "episode 101 has no row 99999"}}) {
        GameRun run = Start("warp-refused", c.m_Args + " --until row");
        EXPECT_EQ(run.m_Exit, 2) << c.m_Args << ": " << run.m_Output;
        EXPECT_NE(run.m_Output.find(c.m_Says), std::string::npos) << run.m_Output;
        EXPECT_FALSE(run.Has("row")) << c.m_Args;
    }

    // A bot in an episode the server did not start meets a choice the server refuses: the run ends there
    // with the reason, instead of taking the refused option again and again.
    GameRun refusedChoice = Start("warp-refused-choice", "--episode 101 --bot");
    EXPECT_EQ(refusedChoice.m_Exit, 2) << refusedChoice.m_Output;
    EXPECT_NE(refusedChoice.m_Output.find("the bot cannot play past it"), std::string::npos)
        << refusedChoice.m_Output;
    EXPECT_FALSE(refusedChoice.Has("episode-cleared"));
}

}  // namespace
