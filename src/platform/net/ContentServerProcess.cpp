/*
 * Forks and execs a server binary, learns its address from the first line on its standard output,
 * and later signals and reaps it. start() calls stop() first, so one object holds at most one
 * child, and a pid_ above zero marks it. A child that gives no usable address in time is stopped
 * again. stop() clears the address and port together with the pid.
 */
#include "platform/net/ContentServerProcess.h"

#include <sys/prctl.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace platform {

ContentServerProcess::~ContentServerProcess() { stop(); }

std::string ContentServerProcess::defaultExecutable() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "content-server";
    return (self.parent_path() / "content-server").string();
}

std::vector<std::string> ContentServerProcess::commandLine(const Options& options) {
    std::vector<std::string> args{options.executable.empty() ? defaultExecutable() : options.executable, "--port",
                                  std::to_string(options.port)};
    if (!options.root.empty()) {
        args.push_back("--root");
        args.push_back(options.root);
    }
    if (options.clockOffsetSeconds != 0) {
        args.push_back("--clock-offset");
        args.push_back(std::to_string(options.clockOffsetSeconds));
    }
    if (options.testRoutes) args.push_back("--test-routes");
    return args;
}

bool ContentServerProcess::start(const Options& options) {
    stop();
    auto args = commandLine(options);
    std::vector<char*> argv;
    // These pointers borrow from args, which must stay alive and unchanged until the exec; the
    // null entry ends the vector.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    // O_CLOEXEC closes both pipe ends at exec, but dup2 leaves the flag off its copy, so the
    // server keeps just its standard output.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        Log::write("content-server: cannot create a pipe");
        return false;
    }
    // fork and exec rather than spawn: the server must die with its parent (a test that
    // crashes must not leave it holding the test runner's pipes), and its own output stays
    // out of the parent's stderr.
    int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect would cause no signal, so a changed parent
        // pid ends the child here.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(out[1], STDOUT_FILENO);
        if (devnull >= 0) ::dup2(devnull, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Saves errno before the closes below can overwrite it.
    int rc = pid < 0 ? errno : 0;
    // The parent's write end goes too: while it stayed open, read() would not see end of file when
    // the child exits.
    if (devnull >= 0) ::close(devnull);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        Log::write("content-server: cannot start " + args[0] + ": " + std::strerror(rc));
        return false;
    }
    pid_ = pid;

    // The first line is the address; everything after it is ignored.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.startLimitMs);
    while (line.find('\n') == std::string::npos) {
        // Worked out afresh on each pass, so short reads and interrupted polls do not stretch the
        // limit.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd pfd{out[0], POLLIN, 0};
        int r = ::poll(&pfd, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buf[256];
        ssize_t n = ::read(out[0], buf, sizeof buf);
        // Zero means the child closed its output, as after a failed exec; without a newline the
        // check below then fails.
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    std::size_t nl = line.find('\n');
    const std::string prefix = "http://127.0.0.1:";
    if (nl == std::string::npos || line.rfind(prefix, 0) != 0) {
        Log::write("content-server: no address from " + args[0]);
        stop();
        return false;
    }
    address_ = line.substr(0, nl);
    // The prefix is 17 characters long, so atoi starts at the first digit of the port: a line
    // ending in ":8080" gives 8080.
    port_ = std::atoi(address_.c_str() + prefix.size());
    return true;
}

int ContentServerProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    pid_t r = 0;
    // A server that ignores SIGTERM for five seconds is killed, so a caller never hangs here.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool killed = false;
    // WNOHANG answers 0 while the child still runs, so this polls about every 5 ms until the child
    // is reaped.
    while ((r = ::waitpid(pid_, &status, WNOHANG)) == 0 || (r < 0 && errno == EINTR)) {
        if (!killed && std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    address_.clear();
    port_ = 0;
    // A child ended by a signal has no exit code, so it answers -1 even though it has stopped.
    if (r < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace platform
