/*
 * Starts a throwaway PostgreSQL server for the test process and hands out new databases on it. The
 * first call to shared() finds the binaries, makes or reuses an initdb'd template under a file
 * lock, copies it to a temporary folder and starts the server there. Before that copy it forks a
 * watchdog that blocks on a pipe held by the test process; the end of the pipe is the signal to
 * stop the server and delete the folder. External programs go through run(), which switches to the
 * postgres user where needed, except those the watchdog executes itself.
 */
#include "tests/backend/support/postgres_cluster.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace backend::testing {
namespace fs = std::filesystem;
namespace {

constexpr const char* kUSER = "story";

bool isRoot() {
    return geteuid() == 0;
}

// Gives the first executable candidate, or "" when there is none; start() turns that into a
// reason, and run() into -1.
std::string runuserPath() {
    for (const char* p : {"/usr/sbin/runuser", "/sbin/runuser", "/usr/bin/runuser"})
        if (access(p, X_OK) == 0)
            return p;
    return "";
}

// argv[0] is a full path. As root, PostgreSQL's own programs run as the postgres user (initdb and the
// server refuse root). The exit code, or -1 when nothing ran.
int run(std::vector<std::string> argv, bool asPostgres, std::string* output = nullptr) {
    if (asPostgres && isRoot()) {
        std::string runuser = runuserPath();
        if (runuser.empty())
            return -1;
        // The command becomes runuser -u postgres -- program args. The "--" ends runuser's own
        // options, so flags such as -D reach the program.
        argv.insert(argv.begin(), {runuser, "-u", "postgres", "--"});
    }
    // These pointers refer to the strings in argv, so they are taken only after the insertion
    // above, which may move them.
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    int out[2];
    // Close-on-exec drops the pipe's original descriptors in the executed program. The copies dup2
    // makes on stdout and stderr do not carry the flag and stay open.
    if (pipe2(out, O_CLOEXEC) != 0)
        return -1;
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the parent, which would otherwise run or be flushed twice.
        _exit(127);
    }
    // The parent must drop its own write end, or the read loop below would never see the end of
    // the output.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // Output is drained before waiting for the child: a child with more output than the pipe holds
    // would block, and waiting first would then never finish.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (output)
        *output = text;
    // A child killed by a signal has no exit code and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The array's size counts its closing zero byte, hence the minus one. Letters and digits alone let
// the password go into the database address without escaping.
std::string randomAlnum(int n) {
    static const char kCHARS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device rd;
    std::string out;
    for (int i = 0; i < n; ++i)
        out += kCHARS[rd() % (sizeof kCHARS - 1)];
    return out;
}

// A folder the postgres user owns (when we are root), mode 0700.
std::string makeTempDir(const char* stem) {
    // mkdtemp replaces the X's in place, so this string holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return "";
    // The folder is open to its owner alone, so as root it must be given to postgres, the user
    // that initdb and the server run as.
    if (isRoot()) {
        const passwd* pw = getpwnam("postgres");
        if (!pw || chown(pattern.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            fs::remove_all(pattern);
            return "";
        }
    }
    return pattern;
}

bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A file that cannot be opened reads as "", so start() can append the server log to its message
// even if no log was written.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binding to port 0 lets the kernel pick a free port, and getsockname reads it back; 0 means
// failure. The port is released on return and another process could take it first, which is why
// start() tries more than once.
int freeLoopbackPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(s);
    return port;
}

// The initdb'd template of this build tree (data/ and password), made once under a file lock so parallel
// tests wait for the first one instead of all running initdb.
bool ensureTemplate(const std::string& bin, fs::path& root, std::string* whyNot) {
    root = fs::path(STORY_TEST_BINARY_DIR) / "pg-template";
    // The lock file sits beside the template folder, not in it, because the folder is deleted and
    // rebuilt while the lock is held.
    int lock = open((root.string() + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        *whyNot = "cannot lock " + root.string() + ".lock";
        if (lock >= 0)
            close(lock);
        return false;
    }
    // The marker is written last, so a folder left by an interrupted copy has none and is removed
    // and built again.
    bool ok = fs::exists(root / "ready");
    if (!ok) {
        std::error_code ec;
        fs::remove_all(root, ec);
        std::string work = makeTempDir("storyserver-pginit");
        std::string password = randomAlnum(24);
        std::string log;
        if (work.empty()) {
            *whyNot = "cannot make a folder for initdb";
        } else if (!writeFile(fs::path(work) / "pw", password + "\n") ||
                   (isRoot() && run({"/bin/chown", "postgres", work + "/pw"}, false) != 0)) {
            *whyNot = "cannot write the password file";
        } else if (run({bin + "/initdb", "-D", work + "/data", "-U", kUSER, "--pwfile", work + "/pw",
                        "--auth-local=trust", "--auth-host=scram-sha-256", "-E", "UTF8", "--locale=C",
                        "--no-sync"},
                       true, &log) != 0) {
            *whyNot = "initdb failed:\n" + log;
        } else {
            fs::create_directories(root);
            // cp -a keeps owner and mode, which matters because PostgreSQL refuses a data folder
            // that belongs to another user or is too open. The && order puts "ready" after
            // everything it vouches for.
            ok = run({"/bin/cp", "-a", work + "/data", (root / "data").string()}, false) == 0 &&
                 writeFile(root / "password", password) && writeFile(root / "ready", "1");
            if (!ok)
                *whyNot = "cannot copy the initdb'd cluster to " + root.string();
        }
        if (!work.empty())
            fs::remove_all(work, ec);
    }
    flock(lock, LOCK_UN);
    close(lock);
    return ok;
}

}  // namespace

std::string PostgresCluster::binDir() {
    std::vector<std::string> candidates;
    std::string out;
    for (const char* config : {"/usr/bin/pg_config", "/usr/local/bin/pg_config"}) {
        if (access(config, X_OK) == 0 && run({config, "--bindir"}, false, &out) == 0) {
            // pg_config ends its output with a newline, which would otherwise become part of the
            // path.
            while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
                out.pop_back();
            candidates.push_back(out);
        }
    }
    candidates.push_back("/usr/lib/postgresql/15/bin");
    // A folder counts only if it holds both programs, since pg_config can be installed without the
    // server.
    for (const auto& dir : candidates)
        if (access((dir + "/initdb").c_str(), X_OK) == 0 && access((dir + "/pg_ctl").c_str(), X_OK) == 0)
            return dir;
    return "";
}

PostgresCluster* PostgresCluster::shared(std::string* whyNot) {
    static std::string s_WhyNot;
    // The initializer runs once per process, even with several threads calling. A failed start is
    // remembered too: later calls get null and the same reason without another attempt.
    static std::unique_ptr<PostgresCluster> s_Cluster = [] {
        std::unique_ptr<PostgresCluster> c(new PostgresCluster());
        if (!c->start(&s_WhyNot))
            c.reset();
        return c;
    }();
    if (whyNot)
        *whyNot = s_WhyNot;
    return s_Cluster.get();
}

// The order matters: the watchdog exists before the data is copied and the server started, so a
// process that dies halfway is still cleaned up after.
bool PostgresCluster::start(std::string* whyNot) {
    m_Bin = binDir();
    if (m_Bin.empty()) {
        *whyNot = "PostgreSQL is not installed (no initdb and pg_ctl; ./dev setup installs them)";
        return false;
    }
    if (isRoot() && (runuserPath().empty() || !getpwnam("postgres"))) {
        *whyNot = "running as root needs runuser and a postgres user to start PostgreSQL";
        return false;
    }
    fs::path templateRoot;
    if (!ensureTemplate(m_Bin, templateRoot, whyNot))
        return false;
    m_Password = readFile(templateRoot / "password");
    m_Dir = makeTempDir("storyserver-pg");
    if (m_Dir.empty()) {
        *whyNot = "cannot make a temporary folder for the cluster";
        return false;
    }

    // The watchdog waits for the end of this process (its pipe closes), then stops the cluster and removes
    // the folder. Everything it runs is prepared before the fork.
    std::vector<std::string> stop = {m_Bin + "/pg_ctl", "-D", m_Dir + "/data", "-m",
                                     "immediate",       "-w", "stop"};
    if (isRoot())
        stop.insert(stop.begin(), {runuserPath(), "-u", "postgres", "--"});
    std::vector<std::string> remove = {"/bin/rm", "-rf", m_Dir};
    std::vector<char*> stopArgs, removeArgs;
    for (auto& a : stop)
        stopArgs.push_back(a.data());
    stopArgs.push_back(nullptr);
    for (auto& a : remove)
        removeArgs.push_back(a.data());
    removeArgs.push_back(nullptr);
    int fds[2];
    // Close-on-exec keeps programs started by the test from inheriting the write end, which would
    // hold the pipe open after the test has ended.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *whyNot = "cannot make the watchdog pipe";
        return false;
    }
    pid_t watchdog = fork();
    if (watchdog == 0) {
        setsid();  // outlives a kill of the test's process group
        int null = open("/dev/null", O_RDWR);
        // Keeping the test's own output open could make whoever reads it wait for the watchdog as
        // well.
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // The watchdog's copy of the write end has to go, or its read would wait on itself
        // forever.
        close(fds[1]);
        char byte;
        while (read(fds[0], &byte, 1) != 0 && errno == EINTR) {
        }
        // Stop first, then remove, each waited for, so the files do not disappear under a running
        // server. Removal follows even when the stop fails, for example because no server was
        // started.
        for (char** argv : {stopArgs.data(), removeArgs.data()}) {
            pid_t child = fork();
            if (child == 0) {
                execv(argv[0], argv);
                _exit(127);
            }
            int status;
            while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        _exit(0);
    }
    close(fds[0]);
    m_WatchdogPipe = fds[1];
    m_WatchdogPid = watchdog;

    if (run({"/bin/cp", "-a", (templateRoot / "data").string(), m_Dir + "/data"}, false) != 0) {
        *whyNot = "cannot copy the template cluster";
        return false;
    }
    std::string log;
    // At most three attempts, each with a new port; m_Port stays 0 until one succeeds and so also
    // serves as the loop's flag.
    for (int attempt = 0; attempt < 3 && m_Port == 0; ++attempt) {
        int port = freeLoopbackPort();
        // The data is thrown away afterwards, so durability is switched off for speed. The socket
        // goes into the cluster's own folder, where createDatabase() connects.
        std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port) +
                              " -c unix_socket_directories=" + m_Dir +
                              " -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
                              " -c shared_buffers=16MB -c max_connections=200";
        // With -l the server writes to the log file. Otherwise it would inherit run()'s pipe and
        // keep it open, and run() would not return while the server lived.
        if (run({m_Bin + "/pg_ctl", "-D", m_Dir + "/data", "-l", m_Dir + "/log", "-w", "-t", "30", "-o",
                 options, "start"},
                true, &log) == 0)
            m_Port = port;
    }
    if (m_Port == 0) {
        *whyNot = "pg_ctl start failed:\n" + log + readFile(m_Dir + "/log");
        return false;
    }
    return true;
}

// Closing the pipe is what tells the watchdog to begin; waiting for it means the cleanup has
// finished when this returns.
PostgresCluster::~PostgresCluster() {
    if (m_WatchdogPipe >= 0)
        close(m_WatchdogPipe);
    if (m_WatchdogPid > 0)
        waitpid(m_WatchdogPid, nullptr, 0);
}

std::string PostgresCluster::createDatabase() {
    std::string name = "game" + std::to_string(++m_NextDatabase);
    std::string log;
    // A host that begins with a slash names a socket folder, and local connections are trusted, so
    // no password is needed here. The returned address uses TCP, where the password is checked.
    if (run({m_Bin + "/createdb", "-h", m_Dir, "-p", std::to_string(m_Port), "-U", kUSER, name}, false,
            &log) != 0) {
        std::fprintf(stderr, "createdb failed: %s\n", log.c_str());
        return "";
    }
    return "postgresql://" + std::string(kUSER) + ":" + m_Password + "@127.0.0.1:" + std::to_string(m_Port) +
           "/" + name;
}

}  // namespace backend::testing
