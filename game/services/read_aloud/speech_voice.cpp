/*
 * Synthesises queued lines one at a time on a worker thread. Speak puts a request in the queue and
 * wakes Run, which takes the oldest, runs the program through Synthesize and posts the result to
 * the main thread. The mutex guards the queue and the stop flag, while the shared m_Alive flag
 * keeps posted results from calling back once the voice is gone.
 */
#include "game/services/read_aloud/speech_voice.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "engine/core/main_thread.h"
#include "game/services/read_aloud/wav_samples.h"

extern char** environ;

namespace {

bool IsExecutable(const std::filesystem::path& path) {
    return ::access(path.c_str(), X_OK) == 0 && !std::filesystem::is_directory(path);
}

// Follows the shell's rule: a name with a slash is a path and skips the PATH search. Synthesize
// makes the same distinction when it starts the program, so both have to change together.
bool FindProgram(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return IsExecutable(program);
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string all = path;
    // For "/usr/bin:/bin" the entries start at 0 and 9, and the next start, 14, is past the size
    // of 13 and ends the loop. Empty entries are skipped.
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        if (end > start && IsExecutable(std::filesystem::path(all.substr(start, end - start)) / program))
            return true;
        start = end + 1;
    }
    return false;
}

// Closed ends become -1, so the call can be repeated and works on a pair with one end already
// closed.
void CloseBoth(int fds[2]) {
    for (int i = 0; i < 2; ++i) {
        if (fds[i] >= 0)
            ::close(fds[i]);
        fds[i] = -1;
    }
}

}  // namespace

SpeechVoice::SpeechVoice(std::string program) : m_Program(std::move(program)) {}

// Results already posted are disowned first, then the worker is told to stop. The join waits for a
// program that is still running, so destruction can take as long as that line's synthesis.
SpeechVoice::~SpeechVoice() {
    *m_Alive = false;
    {
        std::lock_guard lock(m_Mutex);
        m_IsStopping = true;
        m_Pending.clear();
    }
    m_Wake.notify_all();
    if (m_Worker.joinable())
        m_Worker.join();
}

bool SpeechVoice::IsAvailable() {
    if (m_Available < 0)
        m_Available = FindProgram(m_Program) ? 1 : 0;
    return m_Available == 1;
}

void SpeechVoice::Speak(std::uint64_t id, std::string text, std::string voice, Callback done) {
    {
        std::lock_guard lock(m_Mutex);
        // With 16 waiting, the next request pushes out the oldest, whose callback is then never
        // called. The request being synthesised has already left the queue and does not count.
        if (m_Pending.size() >= kMAX_PENDING)
            m_Pending.pop_front();
        m_Pending.push_back({id, std::move(text), std::move(voice), std::move(done)});
        // The thread starts with the first request, so a voice that is never used costs none.
        // Checking under the lock keeps two callers from both starting it.
        if (!m_Worker.joinable())
            m_Worker = std::thread([this] { Run(); });
    }
    m_Wake.notify_one();
}

void SpeechVoice::CancelPending() {
    std::lock_guard lock(m_Mutex);
    m_Pending.clear();
}

void SpeechVoice::Run() {
    // A program that exits before reading its line must not end the game: writes fail with EPIPE instead.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_Mutex);
            m_Wake.wait(lock, [this] { return m_IsStopping || !m_Pending.empty(); });
            // Stopping wins over waiting requests, so the destructor does not wait for a backlog.
            if (m_IsStopping)
                return;
            request = std::move(m_Pending.front());
            m_Pending.pop_front();
        }
        // Runs outside the lock, so Speak and CancelPending are not held up while the program
        // works.
        SpeechResult result = Synthesize(m_Program, request.m_Text, request.m_Voice);
        result.m_Id = request.m_Id;
        // The posted task holds a weak pointer instead of the voice itself: if the voice has gone
        // by the time the main thread runs it, the result is dropped.
        std::weak_ptr<bool> alive = m_Alive;
        engine::MainThread::post(
            [alive, done = std::move(request.m_Done), result = std::move(result)]() mutable {
                if (auto guard = alive.lock(); guard && *guard && done)
                    done(std::move(result));
            });
    }
}

SpeechResult SpeechVoice::Synthesize(const std::string& program, const std::string& text,
                                     const std::string& voice) {
    SpeechResult result;
    int input[2] = {-1, -1}, output[2] = {-1, -1}, errors[2] = {-1, -1};
    // Close-on-exec keeps the parent's pipe ends out of the child; the copies made by dup2 below
    // do stay open. A child that inherited the write end of its own input would never see that
    // input end.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 ||
        ::pipe2(errors, O_CLOEXEC) != 0) {
        CloseBoth(input);
        CloseBoth(output);
        CloseBoth(errors);
        result.m_Error = "no pipe for the speech program";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    // The line is the program's standard input; the options are fixed words.
    std::vector<std::string> words = {program, "--stdout", "-v", voice, "-b", "1"};
    // These pointers refer into the strings of words, which must stay alive and unchanged until
    // the spawn returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = program.find('/') == std::string::npos
                            ? ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                            : ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The child has its own copies by now. The parent must close its copies of the child's ends,
    // or the reads below would never reach end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    ::close(errors[1]);
    input[0] = output[1] = errors[1] = -1;
    // No child exists in this case, so there is nothing to wait for, just the remaining pipe ends
    // to close.
    if (spawned != 0) {
        CloseBoth(input);
        CloseBoth(output);
        CloseBoth(errors);
        result.m_Error = program + " could not be started";
        return result;
    }

    // Feed the line and read both outputs together, so neither side can block the other.
    std::vector<std::uint8_t> wav;
    std::string stderrText;
    std::size_t written = 0;
    const std::string line = text + "\n";
    bool inputOpen = true, outputOpen = true, errorsOpen = true;
    // The loop is over when both outputs have ended. The input does not count, since a program may
    // finish without reading all of it.
    while (outputOpen || errorsOpen) {
        pollfd fds[3];
        int count = 0;
        if (inputOpen)
            fds[count++] = {input[1], POLLOUT, 0};
        if (outputOpen)
            fds[count++] = {output[0], POLLIN, 0};
        if (errorsOpen)
            fds[count++] = {errors[0], POLLIN, 0};
        if (::poll(fds, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < count; ++i) {
            if (!fds[i].revents)
                continue;
            if (inputOpen && fds[i].fd == input[1]) {
                ssize_t n = ::write(input[1], line.data() + written, line.size() - written);
                if (n > 0)
                    written += static_cast<std::size_t>(n);
                // Closing the input tells the program that the line is complete. A failed write
                // also closes it, and the exit status decides later whether the run succeeded.
                if (n < 0 || written == line.size()) {
                    ::close(input[1]);
                    input[1] = -1;
                    inputOpen = false;
                }
                continue;
            }
            std::uint8_t buffer[16384];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            const bool isOutput = fds[i].fd == output[0];
            if (n <= 0) {
                (isOutput ? outputOpen : errorsOpen) = false;
            } else if (isOutput) {
                wav.insert(wav.end(), buffer, buffer + n);
            } else if (stderrText.size() < 2000) {
                // The limit is tested before appending, so the text can reach 1999 + 16384 bytes.
                // Beyond it the pipe is still read, or a talkative program would block on a full
                // pipe.
                stderrText.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
            }
        }
    }
    CloseBoth(input);
    CloseBoth(output);
    CloseBoth(errors);
    int status = 0;
    // Collects the exit status so that no zombie process is left, and starts over when a signal
    // interrupts the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by a signal or ending with a non-zero code counts as failed, even if it
    // wrote samples.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.m_Error = program + " failed: " + stderrText;
        return result;
    }
    std::optional<WavSamples> samples = ReadWavSamples(wav);
    if (!samples || samples->m_Samples.empty()) {
        result.m_Error = program + " wrote no samples";
        return result;
    }
    result.m_Ok = true;
    result.m_Frequency = samples->m_Frequency;
    result.m_Channels = samples->m_Channels;
    result.m_Samples = std::move(samples->m_Samples);
    return result;
}
