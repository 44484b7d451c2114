/*
 * Runs an external program without a shell and keeps the end of what it writes to stderr. runTool
 * spawns the child, drains its stderr through a pipe until it closes, and only then collects the
 * exit status. The result separates "never started" from "ran and failed", which describe turns
 * into a message.
 */
#include "tools/storypack/run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace storypack {

namespace {

constexpr std::size_t kERROR_TAIL = 2000;

}  // namespace

// Does not test for success: exit code 0 would also read as a failure, so call it only after one.
std::string ToolResult::describe(const std::string& program) const {
    if (!m_Started)
        return program + " could not be started (is it installed?)";
    std::string out = program + " failed with exit code " + std::to_string(m_ExitCode);
    if (!m_Errors.empty()) {
        std::string tail = m_Errors;
        while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r'))
            tail.pop_back();
        out += ": " + tail;
    }
    return out;
}

ToolResult runTool(const std::vector<std::string>& argv) {
    ToolResult result;
    if (argv.empty())
        return result;
    int pipeFds[2];
    // Close-on-exec keeps the pipe ends out of the child, while the copy made on descriptor 2
    // stays open there.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    // The parent's write end must close too, or the read loop would never see the end of the
    // stream.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    ssize_t n = 0;
    // Reading comes before waitpid because a child blocked on a full pipe would never exit.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        result.m_Errors.append(buffer, static_cast<std::size_t>(n));
        // Trims only above 8000 bytes, back to the last 2000, so not every read moves the text.
        if (result.m_Errors.size() > 4 * kERROR_TAIL)
            result.m_Errors.erase(0, result.m_Errors.size() - kERROR_TAIL);
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (result.m_Errors.size() > kERROR_TAIL)
        result.m_Errors.erase(0, result.m_Errors.size() - kERROR_TAIL);
    // posix_spawnp reports a missing program as exit code 127 of the child.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && result.m_Errors.empty())
        return result;
    result.m_Started = true;
    // A child ended by signal 9 gives 128 + 9 = 137, as in a shell.
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

bool toolAvailable(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string p = path;
    std::size_t start = 0;
    // The <= also visits an empty last entry, which means the current directory.
    while (start <= p.size()) {
        std::size_t end = p.find(':', start);
        if (end == std::string::npos)
            end = p.size();
        std::filesystem::path candidate = std::filesystem::path(p.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace storypack
