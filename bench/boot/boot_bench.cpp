// Headless start-up with a warm cache: time to the title and to the lobby in the same run, and peak memory.
// The lobby time includes the bot's pause at the title before it touches to start.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A time of -1 means the moment was not seen; a status of -1 means the child did not exit
// normally.
struct Run {
    double m_Title = -1;  // seconds from start to the title on top
    double m_Lobby = -1;  // seconds from start to the lobby shown
    double m_Exit = -1;
    long m_PeakKb = 0;
    int m_Status = -1;
};

// Reads only what was added since `readSoFar`, but searches all of `text`, so a string cut in two
// by one read is found after the next. A file that cannot be opened, such as one the child has not
// created yet, gives false and changes nothing.
bool Contains(const fs::path& file, std::uintmax_t& readSoFar, std::string& text, const std::string& what) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    in.seekg(static_cast<std::streamoff>(readSoFar));
    std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    readSoFar += more.size();
    text += more;
    return text.find(what) != std::string::npos;
}

// Runs storygame, watching its events file for the title and the lobby.
Run Start(const fs::path& dir, const std::string& until) {
    const fs::path bin = fs::path(STORY_BENCH_BINARY_DIR) / "bin" / "storygame";
    const fs::path events = dir / "events.jsonl";
    // Events left by the previous run would match at once and give false times.
    fs::remove(events);
    Run run;
    // fork copies unwritten stdout text into the child, which would then print it a second time
    // when freopen flushes the stream.
    std::fflush(stdout);
    // Taken before fork, so creating and loading the process counts as start-up time.
    const auto start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        const std::string data = (dir / "data").string();
        const std::string ev = events.string();
        // The child leaves through _exit so that exit handlers copied from the parent do not run.
        // Codes 126 (no redirection) and 127 (exec failed) reach the caller as m_Status.
        if (!freopen("/dev/null", "w", stdout) || !freopen((dir / "run.err").c_str(), "w", stderr))
            _exit(126);
        execl(bin.c_str(), "storygame", "--headless", "--bot", "--data-dir", data.c_str(), "--events",
              ev.c_str(), "--until", until.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::uintmax_t read = 0;
    std::string text;
    int status = 0;
    while (true) {
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        // Contains has to come first: it extends `text`, which the second search and the lobby
        // search below rely on.
        if (run.m_Title < 0 && Contains(events, read, text, R"("top-layer","frame":)") &&
            text.find(R"("class":"UITitle"})") != std::string::npos)
            run.m_Title = now;
        if (run.m_Lobby < 0 && text.find(R"({"event":"lobby")") != std::string::npos)
            run.m_Lobby = now;
        struct rusage usage {};
        // WNOHANG returns 0 at once while the child runs. wait4 also hands over the resource use
        // of this one child, which waitpid does not.
        pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            // The child may have written more between the last read and its exit. The call is made
            // for the text it appends; its result is not used.
            Contains(events, read, text, "");
            run.m_Exit = std::chrono::duration<double>(Clock::now() - start).count();
            // A lobby event that turns up only in this last read is timed at the exit.
            if (run.m_Lobby < 0 && text.find(R"({"event":"lobby")") != std::string::npos)
                run.m_Lobby = run.m_Exit;
            run.m_PeakKb = usage.ru_maxrss;
            run.m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return run;
        }
        // Keeps the polling from occupying a core beside the measured program; the times are no
        // finer than this pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).starts_with("--benchmark"))
            continue;  // `./dev bench` passes Google Benchmark options to every program
        // The last number given wins. Text that is no number becomes 0 in atoi and is raised to 1,
        // so there is at least one run and the medians have a value to pick.
        runs = std::max(1, std::atoi(argv[i]));
    }
    const fs::path dir = fs::temp_directory_path() / ("boot-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::printf("warm-up: download, guest sign-in and the prologue ...\n");
    // Fills the data directory under `dir`, which the measured runs reuse; its own times are
    // dropped.
    Run warm = Start(dir, "episode-cleared:1");
    if (warm.m_Status != 0) {
        std::fprintf(stderr, "warm-up run failed (%d); is the content built into build/content?\n",
                     warm.m_Status);
        return 1;
    }
    std::printf("%-6s %12s %12s %10s %12s\n", "run", "title (ms)", "lobby (ms)", "ratio", "peak (MB)");
    std::vector<double> titles, lobbies;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        Run run = Start(dir, "lobby");
        // Stops at the first incomplete run, so a -1 never enters the medians or the ratio.
        if (run.m_Status != 0 || run.m_Title < 0 || run.m_Lobby < 0) {
            std::fprintf(stderr, "run %d did not reach the lobby (status %d)\n", i + 1, run.m_Status);
            return 1;
        }
        titles.push_back(run.m_Title * 1000);
        lobbies.push_back(run.m_Lobby * 1000);
        peak = std::max(peak, run.m_PeakKb);
        std::printf("%-6d %12.0f %12.0f %10.2f %12.1f\n", i + 1, run.m_Title * 1000, run.m_Lobby * 1000,
                    run.m_Lobby / run.m_Title, run.m_PeakKb / 1024.0);
    }
    std::sort(titles.begin(), titles.end());
    std::sort(lobbies.begin(), lobbies.end());
    // With 5 runs this picks index 2, the middle one; with 4 it is also index 2, the higher of the
    // two middle values. Each list is sorted by itself, so the two medians can come from different
    // runs.
    const double title = titles[titles.size() / 2], lobby = lobbies[lobbies.size() / 2];
    std::printf("median: title %.0f ms, lobby %.0f ms (%.2fx the title), peak memory %.1f MB\n", title, lobby,
                lobby / title, peak / 1024.0);
    // Appends, so lines already in the file stay.
    if (const char* figures = std::getenv("STORY_BENCH_FIGURES")) {
        // figure, ours, baseline, unit: the lobby against the title of the same runs
        std::ofstream(figures, std::ios::app)
            << "headless launch to lobby vs to title\t" << lobby << "\t" << title << "\tms\n";
    }
    // With an error code remove_all reports a failure there instead of throwing, so a failed
    // clean-up does not spoil a finished benchmark.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
